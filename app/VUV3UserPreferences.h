// The live group document over a version-3 group file ('SOC3', creator 'VuvP'):
// record sets and settings records in the resource fork; in the data fork a
// 2048-byte header holding the main settings record, then 352-byte blocks holding
// the invoices, quotes and delivery notes (header, addresses, extra texts, lines),
// a freed block being reused before the file grows. The loaded part of the block
// area is kept in memory, byte for byte what the file holds; every change is
// written through at once. An older 'USR3' file becomes a 'SOC3' file when opened.
#pragma once

#include "app/VUVMacUserPreferences.h"
#include "group/VUVFacturesReader.h"
#include "group/VUVUserPrefsOverSets.h"
#include "records/Facture.h"

#include <memory>
#include <vector>

constexpr uint32_t kVUVGroupFileType = CPFourCC("SOC3");
constexpr uint32_t kVUVOldGroupFileType = CPFourCC("USR3");
constexpr uint32_t kVUVFileCreator = CPFourCC("VuvP");

enum : short { kVUVGroupFileStrings = 603 };
enum : int32_t { kVUV3UserHeaderSize = 2048, kVUV3UserBlocSize = 352 };

class VUV3UserPreferences : public VUVUserPrefsOverSets_T<VUVMacUserPreferences>, public VUVFacturesReader {
public:
    explicit VUV3UserPreferences(const FSSpec& file);
    // Writes the header and the settings records when the opening had completed,
    // then closes both forks.
    ~VUV3UserPreferences() override;

    // Opens (or with newFile creates) the file and builds the group. Throws
    // CPException (1, 603/1) for a newer file, (1, 603/3) for a damaged one, and a
    // bare 0 when the user cancels (password, invoice count).
    void IUserPreferences(bool newFile, bool initialise, bool rememberAsLast, bool flag4) override;
    // Before IUserPreferences: open the file for a look. Both forks are opened for
    // reading; what the opening adds or corrects stays in memory, no backup or
    // synchronisation starts, nothing is written, and changes afterwards are refused.
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }
    bool IsReadOnly() const { return mReadOnly; }

    // Keeps the group's totals in the file, behind the invoice blocks, so that the next
    // opening takes them instead of walking every account: called as the closing
    // starts, while the accounts are still open; once per closing, never for a look,
    // and nothing is written when the file holds the same already. A failure only
    // costs the next opening its walk.
    void KeepTotaux();
    bool GetFacturesStamp(uint64_t* stamp) override;


    // The group password, kept scrambled in the header; an empty one removes it.
    void SetPassword(const unsigned char* password) override;
    CPDate GetHistoriqueDate() override { return mProUserPrefs.historiqueDate; }

    // ---- invoices, addressed by the position of their header block in the data fork.
    // A position outside the loaded area, or not on a block, is refused with
    // CPException (1, 603/5); changing or deleting also needs an invoice header there.
    uint32_t GetNbOfFactures() override { return mProUserPrefs.nbOfFactures; }
    // Writes the invoice; its header gets its data id (kept with keepId) and dates.
    void AddFacture(Facture& facture, int32_t* position, bool keepId) override;
    void ModifyFacture(int32_t position, const Facture& old, Facture& facture) override;
    using VUVUserPreferences::ModifyFacture;
    // Removes the invoice's note, frees its blocks, then tells the listeners.
    void DeleteFacture(int32_t position) override;
    void GetFacture(int32_t position, FactureHeader* header) override;
    void GetFacture(int32_t position, Facture* facture) override;
    bool GetFirstFacture(FactureHeader* header, int32_t* position) override;
    bool GetNextFacture(FactureHeader* header, int32_t* position) override;
    bool GetPreviousFacture(FactureHeader* header, int32_t* position) override;
    bool GetNthFacture(uint32_t n, FactureHeader* header, int32_t* position) override;
    void ForEachFacture(const VUVFactureVisit& visit) override;

    // Copies this group into the target; with a cut date, the target's invoices dated
    // before it lie in its archived part.
    void CopyToUserPrefs(VUVUserPreferences& target, CPProgress* dialog, uint32_t devise,
                         uint32_t cutDate) override;
    // A new group file at that place (any file there is replaced) holding the copy.
    void CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t cutDate) override;

protected:
    friend class VUV3UserPrefsCopyMaker;
    // The invoice readers over a block area whose first block is at file offset start.
    static void ReadFactureIn(const std::vector<unsigned char>& area, int32_t start, int32_t position,
                              Facture* facture);
    static bool NextFactureIn(const std::vector<unsigned char>& area, int32_t start, FactureHeader* header,
                              int32_t* position);
    // Every invoice of the area whole, in one walk over its blocks.
    static void ReadAllFacturesIn(const std::vector<unsigned char>& area, int32_t start,
                                  const VUVFactureVisit& visit);
    void WriteInformations();
    void NewFile();
    void LoadFile();
    void ConvertOldFile();
    void ScanFile();
    // The kept totals' record that starts at that area offset, when it is whole and
    // sound: handed to the totals engine. False leaves the block to the damaged-end rule.
    bool TakeKeptRecord(int32_t offset);
    // Cuts the kept totals off the file before its blocks change, once.
    void CutTail();
    // Area offset of the first free block; -1 when there is none.
    int32_t GetNextFreeBloc() const;
    void AddFactureBloc(bool keepId, FactureHeader& header, int32_t* position);
    void AddFactureItemBloc(uint8_t kind, DataID facture, bool isNew, const void* payload, size_t size,
                            int32_t* position);
    void ModifyFactureBloc(int32_t position, FactureHeader& header);
    void DeleteFactureBlocs(DataID facture, bool withHeader);
    void WriteFactureItems(Facture& facture, bool isNew);

private:
    int32_t AreaStart() const { return kVUV3UserHeaderSize + int32_t(mProUserPrefs.historiqueOffset); }
    int32_t AreaSize() const { return int32_t(mArea.size()); }
    // The area offset of a block position; throws when it names no loaded block.
    int32_t AreaOffset(int32_t position) const;
    // The same for the header block of an invoice.
    int32_t FactureOffset(int32_t position) const;
    // Places a block (first free, else appended), writes it and answers its position.
    int32_t PlaceBloc(const unsigned char* bloc);
    void WriteAt(int32_t position, const void* data, int32_t size);
    // Always, except for a read-only group: false while it opens, refused once open.
    bool WritesToFile() const;
    void SetFileLength(int32_t length);
    UserDataHeader BlocHeader(int32_t offset) const;
    bool ReadHeaderAt(int32_t offset, FactureHeader* header) const;

    std::unique_ptr<CMacFileStream> mStream;
    std::vector<unsigned char> mArea;
    bool mOpened = false;
    bool mReadOnly = false;
    // The kept totals' record as the file still holds it past the blocks (not cut yet),
    // and whether this closing kept them already.
    std::vector<unsigned char> mKeptInFile;
    bool mTailToCut = false;
    bool mTotauxKept = false;
    // The header block as the file holds it, so that a write that would change
    // nothing but its date is left out.
    std::vector<unsigned char> mHeaderImage;
};
