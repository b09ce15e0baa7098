// Menu resources written by a test in their published byte layouts ('MENU', 'Mcmd',
// 'xmnu'), in a resource file of its own that is current while the object lives.
#pragma once

#include "platform/GrafPort.h"
#include "platform/ResourceFile.h"
#include "tests/support/MenuBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class TestMenuResources {
public:
    TestMenuResources() {
        const FSSpec spec = dir.Spec("menus");
        EXPECT_EQ(PlatformCreate(spec, CPFourCC("KMBR"), CPFourCC("rsrc")), kNoErr);
        PlatformCreateResFile(spec);
        saved = PlatformCurResFile();
        ref = PlatformOpenResFile(spec, kPlatformRdWrPerm);
        EXPECT_GT(ref, 0);
    }
    ~TestMenuResources() {
        if (ref > 0) PlatformCloseResFile(ref);
        PlatformUseResFile(saved);
    }
    TestMenuResources(const TestMenuResources&) = delete;
    TestMenuResources& operator=(const TestMenuResources&) = delete;

    void Add(uint32_t type, int16_t id, const std::vector<uint8_t>& bytes) {
        Handle h = PlatformNewHandle(bytes.size());
        std::memcpy(*h, bytes.data(), bytes.size());
        PlatformAddResource(h, type, id, nullptr);
    }
    void AddMenu(int16_t id, const std::string& title, const std::vector<TestMenuItem>& items,
                 const std::vector<uint32_t>& commands = {}) {
        Add(CPFourCC("MENU"), id, MenuResourceBytes(id, title, items));
        if (!commands.empty()) Add(CPFourCC("Mcmd"), id, McmdResourceBytes(commands));
    }

private:
    TempFolder dir;
    int16_t saved = 0;
    int16_t ref = 0;
};
