// Menu resources in their published byte layouts ('MENU', 'Mcmd', 'xmnu'), for tests
// and the scenes of the event scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestMenuItem {
    std::string text; // Mac Roman
    uint8_t key = 0;
    uint8_t mark = 0;
    uint8_t style = 0;
};

inline std::vector<uint8_t> MenuResourceBytes(int16_t id, const std::string& title,
                                              const std::vector<TestMenuItem>& items,
                                              uint32_t enableFlags = 0xFFFFFFFF) {
    // id, width, height, definition id, filler, enable flags, then the title.
    std::vector<uint8_t> m = {uint8_t(id >> 8), uint8_t(id), 0, 0, 0, 0, 0, 0, 0, 0};
    for (int shift : {24, 16, 8, 0})
        m.push_back(uint8_t(enableFlags >> shift));
    m.push_back(uint8_t(title.size()));
    m.insert(m.end(), title.begin(), title.end());
    for (const TestMenuItem& item : items) {
        m.push_back(uint8_t(item.text.size()));
        m.insert(m.end(), item.text.begin(), item.text.end());
        m.insert(m.end(), {0, item.key, item.mark, item.style});
    }
    m.push_back(0);
    return m;
}

inline std::vector<uint8_t> McmdResourceBytes(const std::vector<uint32_t>& commands) {
    std::vector<uint8_t> c = {uint8_t(commands.size() >> 8), uint8_t(commands.size())};
    for (uint32_t command : commands)
        for (int shift : {24, 16, 8, 0})
            c.push_back(uint8_t(command >> shift));
    return c;
}

// One entry per item: the modifier keys (1 shift, 2 option, 4 control) of a type-1
// entry, or -1 for an entry of another type.
inline std::vector<uint8_t> XmnuResourceBytes(const std::vector<int>& keys) {
    std::vector<uint8_t> x = {0, 0, uint8_t(keys.size() >> 8), uint8_t(keys.size())};
    for (int k : keys) {
        if (k < 0) {
            x.insert(x.end(), {0, 0});
            continue;
        }
        x.insert(x.end(), {0, 1});
        std::vector<uint8_t> data(28, 0);
        data[4] = uint8_t(k);
        x.insert(x.end(), data.begin(), data.end());
    }
    return x;
}
