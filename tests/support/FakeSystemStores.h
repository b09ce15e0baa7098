// Stand-ins for the system's address book and calendar store, kept in memory: every
// card and to-do with what was written to it and whether it was flushed, and switches
// that make the store absent or make one step fail. Installed for the life of a scope.
#pragma once

#include "platform/AddressBookStore.h"
#include "platform/CalendarStore.h"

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

class FakeCalendarStore : public PlatformCalendarStore {
public:
    struct ToDo {
        std::string calendar;
        uint32_t date = 0;
        std::string summary, comment;
        int flushes = 0;
    };

    FakeCalendarStore() { PlatformSetCalendarStore(this); }
    ~FakeCalendarStore() override { PlatformSetCalendarStore(nullptr); }

    bool Open(const std::string& calendar, const std::string& idProperty) override {
        if (!opens) return false;
        openName = calendar;
        openProperty = idProperty;
        ++openCount;
        return true;
    }
    std::unique_ptr<PlatformCalendarToDo> FindToDo(const std::string& id) override {
        if (!todos.count(id)) return nullptr;
        return std::make_unique<Ref>(*this, id);
    }
    std::unique_ptr<PlatformCalendarToDo> AddToDo() override {
        if (!adds) return nullptr;
        const std::string id = "todo-" + std::to_string(++made);
        todos[id].calendar = openName;
        return std::make_unique<Ref>(*this, id);
    }
    void Close() override { ++closeCount; }

    bool opens = true, adds = true;
    int openCount = 0, closeCount = 0, made = 0;
    std::string openName, openProperty;
    std::map<std::string, ToDo> todos;

private:
    struct Ref : PlatformCalendarToDo {
        Ref(FakeCalendarStore& store, std::string id) : store(store), id(std::move(id)) {}
        bool SetDate(uint32_t date) override {
            store.todos[id].date = date;
            return true;
        }
        bool SetSummary(const std::string& summary) override {
            store.todos[id].summary = summary;
            return true;
        }
        bool SetComment(const std::string& comment) override {
            store.todos[id].comment = comment;
            return true;
        }
        bool Flush() override {
            ++store.todos[id].flushes;
            return true;
        }
        std::string GetID() override { return id; }
        FakeCalendarStore& store;
        std::string id;
    };
};
