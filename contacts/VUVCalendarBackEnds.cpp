#include "contacts/VUVCalendarBackEnds.h"

#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "contacts/MacAppleiCalCalendar.h"
#include "core/CPSystemHelpers.h"
#include "platform/MacRoman.h"

#include <algorithm>
#include <cstring>
#include <memory>

CPCalendar* VUVMakeCalendar(const unsigned char* title, const unsigned char* idProperty) {
    if (VUVCalendarUsesPlugIn(CPGetSystemVersion())) return new MacAppleCalendarBundleCalendar(title, idProperty);
    return new MacAppleiCalCalendar(title, idProperty);
}

namespace {

// UTF-8 to a Mac Roman string of at most 255 bytes, line feeds as returns.
void ToPString(const std::string& utf8, unsigned char* out) {
    std::string macRoman;
    PlatformUTF8ToMacRoman(utf8, macRoman);
    std::replace(macRoman.begin(), macRoman.end(), '\n', '\r');
    out[0] = static_cast<unsigned char>(std::min<size_t>(macRoman.size(), 255));
    std::memcpy(out + 1, macRoman.data(), out[0]);
}

class ToDo : public PlatformCalendarToDo {
public:
    explicit ToDo(CPCalendarToDo* todo) : fToDo(todo) {}
    bool SetDate(uint32_t date) override {
        fToDo->SetDate(date);
        return true;
    }
    bool SetSummary(const std::string& summary) override {
        unsigned char text[256];
        ToPString(summary, text);
        fToDo->SetSummary(text);
        return true;
    }
    bool SetComment(const std::string& comment) override {
        unsigned char text[256];
        ToPString(comment, text);
        fToDo->SetComment(text);
        return true;
    }
    bool Flush() override { return fToDo->Flush(); }
    std::string GetID() override {
        unsigned char id[256];
        fToDo->GetID(id);
        return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(id + 1), id[0]));
    }

private:
    std::unique_ptr<CPCalendarToDo> fToDo;
};

class BackEndStore : public PlatformCalendarStore {
public:
    bool Open(const std::string& calendar, const std::string& idProperty) override {
        Close();
        unsigned char title[256], property[256];
        ToPString(calendar, title);
        ToPString(idProperty, property);
        fCalendar.reset(VUVMakeCalendar(title, property));
        if (fCalendar->Open(nullptr, nullptr)) return true;
        fCalendar.reset(); // not opened: not closed either
        return false;
    }
    std::unique_ptr<PlatformCalendarToDo> FindToDo(const std::string& id) override {
        unsigned char text[256];
        ToPString(id, text);
        CPCalendarToDo* todo = nullptr;
        if (!fCalendar || !fCalendar->FindToDo(text, &todo)) return nullptr;
        return std::make_unique<ToDo>(todo);
    }
    std::unique_ptr<PlatformCalendarToDo> AddToDo() override {
        CPCalendarToDo* todo = nullptr;
        if (!fCalendar || !fCalendar->AddToDo(&todo)) return nullptr;
        return std::make_unique<ToDo>(todo);
    }
    void Close() override {
        if (!fCalendar) return;
        fCalendar->Close();
        fCalendar.reset();
    }

private:
    std::unique_ptr<CPCalendar> fCalendar;
};

} // namespace

PlatformCalendarStore& VUVCalendarBackEndStore() {
    static BackEndStore store;
    return store;
}
