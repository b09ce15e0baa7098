// Operations brought into the register from outside: a file chosen with the import
// command or dropped on the register (XMD, QIF, another account file, tab-separated
// text mapped column by column), text pasted from the clipboard and text dropped on
// the register. Every operation and split goes through the action's journal, so one
// undo removes the whole import. Lines that cannot be taken are passed over and named
// in one message at the end; the others are imported.
#pragma once

#include "platform/Files.h"
#include "records/KMBQIFStream.h"
#include "register/VUVCompteListAction.h"

#include <string>

class CPImExStructure;
class CPStream;
class CPTabCrStream;
class CPHandleStream;
class VUVCompteReader;

// The lines an import passed over or took in part: counted, the first one named.
class VUVImportProblems {
public:
    // record: the record's number in the input (from 1); text: why. Records come in
    // order; one named again is not counted again.
    void Add(int32_t record, const unsigned char* text);
    void Add(int32_t record, const std::string& text);
    uint32_t Count() const { return mCount; }
    // One alert naming the count and the first problem; nothing when none.
    void Show() const;
    const std::string& FirstText() const { return mFirstText; }
    int32_t FirstRecord() const { return mFirstRecord; }

private:
    uint32_t mCount = 0;
    int32_t mFirstRecord = 0;
    int32_t mLastRecord = 0;
    std::string mFirstText; // Mac Roman
};

class VUVCompteListImportAction : public VUVCompteListAction {
public:
    VUVCompteListImportAction(short undoList, short undoIndex, short redoList, short redoIndex,
                              VUVCompteList& list);

    // The text in the register's own layout (the default columns of the operation
    // table), first line holding names or not.
    virtual bool ImportTextStream(CPStream* stream, bool firstLineNames);
    // Tab-separated records in the layout's columns: each operation record followed by
    // as many split records as its split count says. true when an operation was added.
    virtual bool ImportTextStream(CPImExStructure* layout, CPTabCrStream* stream, bool firstLineNames);
    // A QIF file: its transactions as reconciled operations with their splits; true
    // when one was imported. With titresCours the securities take the prices of the
    // investment lines.
    virtual bool ImportQifStream(CPTabCrStream* stream, bool titresCours);
    // Throws, before anything is read into the account, when a QIF stream holds more
    // operations than the account can still number; the stream is left at its start.
    void CheckQifRoom(CPTabCrStream& stream, QIF_FormatType format, QIF_Encoding encoding, bool monthFirst);
    // The balance a QIF file gives (its account's, else its opening balance) as the
    // account's report, through the journal so that undoing the import gives the former
    // values back.
    void KeepQifBalance(const QIFAccount& account, bool openingRead, double opening);
    // The operations of another account, its references matched by name and its
    // amounts converted into this account's currency.
    virtual bool ImportCompteStream(VUVCompteReader* reader);

    const VUVImportProblems& GetProblems() const { return mProblems; }
    // As one bulk change of the account.
    bool UndoAction() override;
    bool RedoAction() override;

protected:
    // The next split line of the operation of record number opId; false, the reason in
    // why, when the operation's number is too large for a split to refer to it.
    bool NewSousOperation(int32_t opId, SousOperation* sousOp, unsigned char* why);
    // Runs an import: what was journalled is taken back when it throws, so nothing
    // half done stays without its undo; the problems are shown at the end.
    template <class F> bool Guarded(F&& import);

    VUVImportProblems mProblems;
};

class VUVCompteListImportFileAction : public VUVCompteListImportAction {
public:
    // compteFileOnly: the file is read as an account file whatever its type (the
    // account import assistant).
    VUVCompteListImportFileAction(VUVCompteList& list, const FSSpec& file, bool titresCours,
                                  bool compteFileOnly = false);
    bool DoAction() override;

    virtual bool IsQifFile(const FSSpec& file);
    virtual bool IsXMDFile(const FSSpec& file);
    virtual bool ImportTextFile(const FSSpec& file);
    virtual bool ImportQifFile(const FSSpec& file, bool titresCours);
    virtual bool ImportXMDFile(const FSSpec& file);
    virtual bool ImportVUV3CompteFile(const FSSpec& file);
    // Another program's export of several accounts split into one file per account
    // beside it, for this import to read one by one; it changes no account. true when
    // the person went ahead; false when declined or when no converter is installed.
    virtual bool ConvertAccountExportFile(const FSSpec& file);

private:
    // The name of the statement format the file is in; null when none is known.
    const char* StatementFormat() const;
    // A statement the register does not import: said, then loaded into the bank data.
    bool LoadInBankData(const char* format);
    // A message (or an alert) of the register's prompts naming the file, and the
    // format before it when given.
    void TellAboutFile(short index, bool alert, const char* format = nullptr);

    FSSpec mFile;
    bool mTitresCours;
    bool mCompteFileOnly;
};

class VUVCompteListPasteAction : public VUVCompteListImportAction {
public:
    explicit VUVCompteListPasteAction(VUVCompteList& list);
    // With the Option key the columns are mapped in a dialog first.
    bool DoAction() override;
    // The clipboard's text imported in the layout's columns, no names line; an error
    // is shown here and answers false.
    virtual bool PasteData(CPImExStructure* layout);
};

class VUVCompteListDropAction : public VUVCompteListImportAction {
public:
    // The stream stays the caller's for the action's run.
    VUVCompteListDropAction(VUVCompteList& list, CPHandleStream& stream);
    bool DoAction() override;

private:
    CPHandleStream& mStream;
};
