// A database file in a temporary folder, and small helpers to add and read records.
#pragma once

#include "database/CPSimpleDBFile.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

constexpr uint32_t kTestCreator = CPFourCC("VuvP");
constexpr uint32_t kTestFileType = CPFourCC("CPT5");
constexpr uint32_t kTypeA = CPFourCC("CPTO");
constexpr uint32_t kTypeB = CPFourCC("OPER");

struct SimpleDB {
    TempFolder folder;
    std::string name = "Compte.cpt";
    std::unique_ptr<CPSimpleDBFile> file;
    std::unique_ptr<CPSimpleDBSession> session;

    FSSpec Spec() const { return folder.Spec(name); }
    std::string Path() const { return folder.Path(name); }
    void Create() {
        file = std::make_unique<CPSimpleDBFile>(Spec());
        file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, false);
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
    void Open(bool readOnly = false, uint32_t contentVersion = 1) {
        Close();
        file = std::make_unique<CPSimpleDBFile>(Spec());
        file->Open(contentVersion, false, readOnly);
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
    void Close() {
        session.reset();
        file.reset();
    }
    // A record of size bytes, each byte fill + its position.
    static std::vector<uint8_t> Bytes(uint32_t size, uint8_t fill) {
        std::vector<uint8_t> bytes(size);
        for (uint32_t i = 0; i < size; ++i) bytes[i] = uint8_t(fill + i);
        return bytes;
    }
    CPSimpleDBDataInfo Add(uint32_t type, uint32_t size, uint8_t fill, uint32_t* refnum = nullptr,
                           const CPDataEncoding& encoding = CPMacIntelEncoding()) {
        CPSimpleDBDataInfo info(type, kCPSimpleDBBinaryFormat, 0);
        const std::vector<uint8_t> bytes = Bytes(size, fill);
        uint32_t at = 0;
        session->AddData(&info, encoding, bytes.data(), size, &at);
        if (refnum) *refnum = at;
        return info;
    }
    std::vector<uint8_t> Read(uint32_t id) {
        uint32_t refnum = 0;
        CPSimpleDBDataInfo info;
        if (!session->GetDataRefnum(id, &info, &refnum)) return {};
        std::vector<uint8_t> bytes(session->GetDataSize(refnum));
        session->GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }
    // Every record as "type:id" in the iterator's order.
    std::vector<uint32_t> Ids(uint32_t type = 0) {
        std::vector<uint32_t> ids;
        CPSimpleDBDataIterator it(*session, type);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) ids.push_back(info.dataID);
        return ids;
    }
};
