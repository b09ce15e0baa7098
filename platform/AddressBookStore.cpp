#include "platform/AddressBookStore.h"

#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/PlatformTypes.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A card file larger than this is not a card of ours or of an address book.
constexpr size_t kLargestCardFile = 4u << 20;

std::optional<std::string> sFolderOverride;

std::string NewUID() {
    std::random_device random;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    char text[40];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// A file name that a UID from outside cannot turn into another path.
std::string FileStem(const std::string& uid) {
    std::string stem;
    for (char c : uid) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '@' || c == '.';
        stem += plain ? c : '_';
    }
    if (stem.empty() || stem[0] == '.') stem.insert(stem.begin(), '_');
    if (stem.size() > 200) stem.resize(200);
    return stem;
}

// The whole open file, when it can be read and is not larger than a card file can be;
// the file is closed.
bool ReadSmallFile(int fd, std::string& text) {
    if (fd < 0) return false;
    text.clear();
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || text.size() + size_t(n) > kLargestCardFile) {
            ok = false;
            break;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return ok;
}

bool ReadSmallFile(const std::string& path, std::string& text) {
    return ReadSmallFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC), text);
}

bool EndsWithVcf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".vcf";
}

} // namespace

std::string PlatformAddressBookFolder() {
    if (sFolderOverride) return *sFolderOverride;
    if (auto set = PlatformPreferences::Shared().String("AddressBookFolder"); set && !set->empty()) return *set;
    FSSpec data;
    if (PlatformFindFolder(PlatformFolderKind::ApplicationSupport, true, &data) != 0) return {};
    return (fs::path(PlatformSpecPath(data)) / "Kambrio" / "Contacts").string();
}

void PlatformSetAddressBookFolder(std::optional<std::string> path) {
    sFolderOverride = std::move(path);
}

PlatformVCardFolder::PlatformVCardFolder(std::string path) : fPath(std::move(path)) {}

bool PlatformVCardFolder::Open() {
    Close();
    if (fPath.empty()) return false;
    std::error_code error;
    fs::create_directories(fPath, error);
    if (!fs::is_directory(fPath, error)) return false;
    std::vector<std::string> names;
    for (fs::directory_iterator it(fPath, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !EndsWithVcf(name)) continue;
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        names.push_back(std::move(name));
    }
    if (error) return false;
    std::sort(names.begin(), names.end());
    fSlots.reserve(names.size());
    // Each file opened from the folder's own handle: the system walks the folder's path
    // once, not once a card.
    const int folder = ::open(fPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    std::string text;
    for (const std::string& name : names) {
        const fs::path file = fs::path(fPath) / name;
        if (!ReadSmallFile(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC), text)) {
            ++fSkipped;
            continue;
        }
        int damaged = 0;
        std::vector<PlatformVCard> cards = PlatformReadVCards(text, &damaged);
        fSkipped += damaged;
        if (cards.empty() && damaged == 0) ++fSkipped; // not a card at all
        const bool shared = cards.size() + size_t(damaged) > 1;
        for (PlatformVCard& card : cards) {
            Slot slot;
            slot.id = card.Text("UID");
            if (slot.id.empty()) slot.id = file.stem().string();
            slot.card = std::move(card);
            slot.file = file.string();
            slot.readOnly = shared;
            if (!shared) slot.bytes = std::move(text); // the file's one card
            if (fByID.count(slot.id)) {
                ++fSkipped; // a second card under one identifier
                continue;
            }
            Keep(std::move(slot));
        }
    }
    ::close(folder);
    fOpen = true;
    return true;
}

void PlatformVCardFolder::Close() {
    fOpen = false;
    fSkipped = 0;
    fSlots.clear();
    fByID.clear();
    fOrder.clear();
    fOrderStale = false;
}

void PlatformVCardFolder::Keep(Slot slot) {
    const int32_t ref = static_cast<int32_t>(fSlots.size() + 1);
    fByID.emplace(slot.id, ref);
    fSlots.push_back(std::move(slot));
    if (!fOrderStale) fOrder.push_back(ref);
}

const std::vector<int32_t>& PlatformVCardFolder::Order() const {
    if (fOrderStale) {
        fOrder.clear();
        for (size_t i = 0; i < fSlots.size(); ++i)
            if (!fSlots[i].removed) fOrder.push_back(static_cast<int32_t>(i + 1));
        fOrderStale = false;
    }
    return fOrder;
}

int32_t PlatformVCardFolder::Count() const {
    return static_cast<int32_t>(Order().size());
}

int32_t PlatformVCardFolder::RefAt(int32_t index) const {
    const std::vector<int32_t>& order = Order();
    if (index < 1 || size_t(index) > order.size()) return 0;
    return order[size_t(index) - 1];
}

const PlatformVCard* PlatformVCardFolder::Card(int32_t ref) const {
    if (ref < 1 || size_t(ref) > fSlots.size() || fSlots[size_t(ref) - 1].removed) return nullptr;
    return &fSlots[size_t(ref) - 1].card;
}

std::string PlatformVCardFolder::ID(int32_t ref) const {
    return Card(ref) ? fSlots[size_t(ref) - 1].id : std::string();
}

int32_t PlatformVCardFolder::FindID(const std::string& id) const {
    auto it = fByID.find(id);
    return it == fByID.end() || !Card(it->second) ? 0 : it->second;
}

int32_t PlatformVCardFolder::Add(PlatformVCard card) {
    if (!fOpen) return 0;
    std::string uid;
    std::string file;
    do {
        uid = NewUID();
        file = (fs::path(fPath) / (FileStem(uid) + ".vcf")).string();
    } while (fByID.count(uid) || fs::exists(file));
    card.RemoveAll("UID");
    card.properties.push_back(PlatformVCardProperty::MakeText("UID", uid));
    if (!card.Find("VERSION")) card.properties.insert(card.properties.begin(), {"", "VERSION", {}, "3.0"});
    std::string bytes = PlatformWriteVCard(card);
    if (PlatformReplaceFile(file, bytes, 0600) != 0) return 0;
    Slot slot;
    slot.bytes = std::move(bytes);
    slot.card = std::move(card);
    slot.id = uid;
    slot.file = file;
    Keep(std::move(slot));
    return static_cast<int32_t>(fSlots.size());
}

bool PlatformVCardFolder::Replace(int32_t ref, PlatformVCard card) {
    if (!Card(ref)) return false;
    Slot& slot = fSlots[size_t(ref) - 1];
    if (slot.readOnly) return false;
    // A card that had no UID is given the identifier it was known by.
    if (!card.Find("UID")) card.properties.push_back(PlatformVCardProperty::MakeText("UID", slot.id));
    std::string now;
    if (!ReadSmallFile(slot.file, now) || now != slot.bytes) return false;
    std::string bytes = PlatformWriteVCard(card);
    if (PlatformReplaceFile(slot.file, bytes, 0600) != 0) return false;
    slot.card = std::move(card);
    slot.bytes = std::move(bytes);
    return true;
}

bool PlatformVCardFolder::Remove(int32_t ref) {
    if (!Card(ref)) return false;
    Slot& slot = fSlots[size_t(ref) - 1];
    if (slot.readOnly) return false;
    std::error_code error;
    fs::remove(slot.file, error);
    if (error) return false;
    slot.removed = true;
    fByID.erase(slot.id);
    fOrderStale = true;
    return true;
}

// ---------------------------------------------------------------------------
// The book the balances are sent to

namespace {

class VCardBookCard : public PlatformAddressCard {
public:
    VCardBookCard(PlatformVCardFolder& folder, int32_t ref, PlatformVCard card)
        : fFolder(folder), fRef(ref), fCard(std::move(card)) {}

    bool SetProperty(uint32_t property, const std::string& value) override {
        std::vector<std::string> name = NameParts();
        if (property == CPFourCC("lnam")) name[0] = value;
        else if (property == CPFourCC("fnam")) name[1] = value;
        else if (property == CPFourCC("comp")) {
            fCard.SetStructured("ORG", {value});
            return true;
        } else {
            return false;
        }
        fCard.SetStructured("N", name);
        return true;
    }
    bool SetComment(const std::string& comment) override {
        fCard.SetText("NOTE", comment);
        return true;
    }
    bool Flush() override {
        std::vector<std::string> name = NameParts();
        std::string full = name[1].empty() ? name[0] : name[0].empty() ? name[1] : name[1] + ' ' + name[0];
        if (full.empty()) {
            const PlatformVCardProperty* org = fCard.Find("ORG");
            if (org) full = org->Components()[0];
        }
        fCard.SetText("FN", full);
        if (fRef == 0) {
            fRef = fFolder.Add(fCard);
            return fRef != 0;
        }
        return fFolder.Replace(fRef, fCard);
    }
    std::string GetID() override { return fRef ? fFolder.ID(fRef) : std::string(); }

private:
    std::vector<std::string> NameParts() const {
        const PlatformVCardProperty* n = fCard.Find("N");
        std::vector<std::string> parts = n ? n->Components() : std::vector<std::string>();
        parts.resize(std::max<size_t>(parts.size(), 5));
        return parts;
    }

    PlatformVCardFolder& fFolder;
    int32_t fRef;
    PlatformVCard fCard;
};

class VCardBook : public PlatformAddressBook {
public:
    explicit VCardBook(std::string folder) : fFolder(std::move(folder)) {}
    bool IsAvailable() override { return !fFolder.Path().empty(); }
    bool Open() override { return fFolder.Open(); }
    std::unique_ptr<PlatformAddressCard> FindCard(const std::string& id) override {
        const int32_t ref = fFolder.FindID(id);
        if (ref == 0) return nullptr;
        return std::make_unique<VCardBookCard>(fFolder, ref, *fFolder.Card(ref));
    }
    std::unique_ptr<PlatformAddressCard> AddCard(uint32_t kind) override {
        if (!fFolder.IsOpen()) return nullptr;
        PlatformVCard card;
        card.properties.push_back({"", "VERSION", {}, "3.0"});
        card.properties.push_back(
            PlatformVCardProperty::MakeText("KIND", kind == CPFourCC("comp") ? "org" : "individual"));
        return std::make_unique<VCardBookCard>(fFolder, 0, std::move(card));
    }
    void Close() override { fFolder.Close(); }

private:
    PlatformVCardFolder fFolder;
};

// The program's book: the folder as it is named when the book is opened.
class UserVCardBook : public PlatformAddressBook {
public:
    bool IsAvailable() override { return !PlatformAddressBookFolder().empty(); }
    bool Open() override {
        fBook = PlatformMakeVCardAddressBook(PlatformAddressBookFolder());
        return fBook->Open();
    }
    std::unique_ptr<PlatformAddressCard> FindCard(const std::string& id) override {
        return fBook ? fBook->FindCard(id) : nullptr;
    }
    std::unique_ptr<PlatformAddressCard> AddCard(uint32_t kind) override {
        return fBook ? fBook->AddCard(kind) : nullptr;
    }
    void Close() override {
        if (fBook) fBook->Close();
        fBook.reset();
    }

private:
    std::unique_ptr<PlatformAddressBook> fBook;
};

UserVCardBook sUserBook;
PlatformAddressBook* sBook = &sUserBook;

} // namespace

std::unique_ptr<PlatformAddressBook> PlatformMakeVCardAddressBook(std::string folder) {
    return std::make_unique<VCardBook>(std::move(folder));
}

PlatformAddressBook& PlatformGetAddressBook() {
    return *sBook;
}

void PlatformSetAddressBook(PlatformAddressBook* book) {
    sBook = book ? book : &sUserBook;
}
