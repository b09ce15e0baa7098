// Stand-ins for the system's address book and calendars, kept in memory: every
// card and to-do with what was written to it and whether it was flushed, and switches
// that make the store absent or make one step fail. Installed for the life of a scope.
#pragma once

#include "core/CPCoreHooks.h"
#include "platform/AddressBookStore.h"
#include "core/CPCalendar.h"
#include "platform/MacRoman.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

class FakeAddressBookStore : public PlatformAddressBook {
public:
    struct Card {
        uint32_t kind = 0;
        std::map<uint32_t, std::string> properties;
        std::string comment;
        int flushes = 0;
    };

    FakeAddressBookStore() { PlatformSetAddressBook(this); }
    ~FakeAddressBookStore() override { PlatformSetAddressBook(nullptr); }

    bool IsAvailable() override { return available; }
    bool Open() override {
        if (!opens) return false;
        ++openCount;
        return true;
    }
    std::unique_ptr<PlatformAddressCard> FindCard(const std::string& id) override {
        if (!cards.count(id)) return nullptr;
        return std::make_unique<Ref>(*this, id);
    }
    std::unique_ptr<PlatformAddressCard> AddCard(uint32_t kind) override {
        if (!adds) return nullptr;
        const std::string id = "card-" + std::to_string(++made);
        cards[id].kind = kind;
        return std::make_unique<Ref>(*this, id);
    }
    void Close() override { ++closeCount; }

    bool available = true, opens = true, adds = true, flushes = true;
    int openCount = 0, closeCount = 0, made = 0;
    std::map<std::string, Card> cards;

private:
    struct Ref : PlatformAddressCard {
        Ref(FakeAddressBookStore& book, std::string id) : book(book), id(std::move(id)) {}
        bool SetProperty(uint32_t property, const std::string& value) override {
            book.cards[id].properties[property] = value;
            return true;
        }
        bool SetComment(const std::string& comment) override {
            book.cards[id].comment = comment;
            return true;
        }
        bool Flush() override {
            if (!book.flushes) return false;
            ++book.cards[id].flushes;
            return true;
        }
        std::string GetID() override { return id; }
        FakeAddressBookStore& book;
        std::string id;
    };
};

// Installs itself as the calendar maker: every calendar it makes reads and writes the
// to-dos kept here, texts turned to UTF-8.
class FakeCalendarStore {
public:
    struct ToDo {
        std::string calendar;
        uint32_t date = 0;
        std::string summary, comment;
        int flushes = 0;
    };

    FakeCalendarStore() {
        sCurrent = this;
        gCoreHooks.calendarMaker = &Make;
    }
    ~FakeCalendarStore() {
        gCoreHooks.calendarMaker = nullptr;
        sCurrent = nullptr;
    }

    bool opens = true, adds = true;
    int openCount = 0, closeCount = 0, made = 0;
    std::string openName, openProperty;
    std::map<std::string, ToDo> todos;

private:
    static inline FakeCalendarStore* sCurrent = nullptr;

    static std::string Text(const unsigned char* text) {
        return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
    }

    struct Ref : CPCalendarToDo {
        Ref(FakeCalendarStore& store, std::string id) : store(store), id(std::move(id)) {}
        void SetDate(uint32_t date) override { store.todos[id].date = date; }
        const unsigned char* SetSummary(const unsigned char* text) override {
            store.todos[id].summary = Text(text);
            return text;
        }
        const unsigned char* SetComment(const unsigned char* text) override {
            store.todos[id].comment = Text(text);
            return text;
        }
        bool Flush() override {
            ++store.todos[id].flushes;
            return true;
        }
        void GetID(unsigned char* out) override {
            out[0] = static_cast<unsigned char>(id.size());
            std::memcpy(out + 1, id.data(), id.size());
        }
        FakeCalendarStore& store;
        std::string id;
    };

    struct Calendar : CPCalendar {
        Calendar(FakeCalendarStore& store, std::string title, std::string property)
            : store(store), title(std::move(title)), property(std::move(property)) {}
        bool Open(const unsigned char*, const unsigned char*) override {
            if (!store.opens) return false;
            store.openName = title;
            store.openProperty = property;
            ++store.openCount;
            return true;
        }
        bool FindToDo(const unsigned char* id, CPCalendarToDo** todo) override {
            const std::string key = Text(id);
            if (!store.todos.count(key)) return false;
            *todo = new Ref(store, key);
            return true;
        }
        bool AddToDo(CPCalendarToDo** todo) override {
            if (!store.adds) return false;
            const std::string id = "todo-" + std::to_string(++store.made);
            store.todos[id].calendar = title;
            *todo = new Ref(store, id);
            return true;
        }
        void Close() override { ++store.closeCount; }
        FakeCalendarStore& store;
        std::string title, property;
    };

    static CPCalendar* Make(const unsigned char* title, const unsigned char* idProperty) {
        return new Calendar(*sCurrent, Text(title), Text(idProperty));
    }
};
