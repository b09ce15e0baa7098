// What the entry dialogs' tests share: a headless window server with scripted answers
// over an account kept in memory, records added by name, and texts both ways.
#pragma once

#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDialogTextItem.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class EntryDialogFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
        compte.Open();
    }
    void TearDown() override {
        scoped.reset();
        HeadlessFixture::TearDown();
    }

    template <class T> short Add(CPResourceSet& set, const char* name, const T& record) {
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &record, sizeof record, nullptr);
        return id;
    }
    short Add(CPResourceSet& set, const char* name) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        const short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        set.AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
        return id;
    }

    static std::string Text(const unsigned char* p) {
        return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(p + 1), p[0]));
    }
    static std::string Text(CPDialogTextItem& item) {
        unsigned char text[256];
        item.GetText(text);
        return Text(text);
    }
    static void SetText(CPDialogTextItem& item, const char* utf8) {
        item.SetText(Pascal(utf8));
    }
    template <size_t N> static void SetField(unsigned char (&field)[N], const char* utf8) {
        const Pascal p(utf8);
        std::memcpy(field, p.b, std::min<size_t>(size_t(p.b[0]) + 1, N));
        field[0] = uint8_t(std::min<size_t>(p.b[0], N - 1));
    }

    // Keys to the key window: typed text, then a named key.
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) input.push_back(Key(0, char32_t(uint8_t(*c)), 0));
    }
    void Return() { input.push_back(Key(0, '\r', 0)); }
    void Escape() { input.push_back(Key(0, 27, 0)); }
    void Tab() { input.push_back(Key(0, '\t', 0)); }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    MemoryCompte compte;
};
