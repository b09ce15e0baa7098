// The group's VAT module: the figures of the VAT returns as a table, one column per
// period and one row per line of the return, each cell holding the computed, declared
// and outstanding values. From it the user records a new return, edits the return of
// a period, plans the VAT payments of the forecast periods and opens the operations
// behind a figure.
#pragma once

#include "groupreports/VUVCalculTVA.h"
#include "mainwindow/VUVUserTableModule.h"

class CPTableView;
class VUVTableView;
class VUVCompte;
class VUVUserTVA;

// Commands of the VAT module.
enum : uint32_t {
    kVUVTVAShowCommand = 2106,
    kVUVTVAShowDeclarationsCommand = 3900,
    kVUVTVAShowEncoursCommand = 3901,
    kVUVTVAEditDeclarationsCommand = 3902,
    kVUVTVANewDeclarationCommand = 3903,
    kVUVTVAShowTauxCommand = 3904,
    kVUVTVAEditDeclarationCommand = 3950,
    kVUVTVAPrevisionnelCommand = 3951,
    kVUVTVAGeneratePrevisionnelCommand = 3952,
    kVUVTVAJustificationCommand = 3953,
};

enum : short {
    kVUVTVAModuleID = 1021,
    kVUVTVAMenuID = 9023,
    kVUVTVATitleIndex = 68,
    kVUVTVAPrevisionTitleIndex = 69,
    // Value-line labels (1 to 3) and the questions of the commands.
    kVUVTVAQuestionStrings = 629,
    kVUVTVAChooseCompteIndex = 13,
    kVUVTVAPayQuestionIndex = 14,
    kVUVTVAUpdatePaymentIndex = 15,
    kVUVTVAGenerateConfirmIndex = 16,
    kVUVTVAPaymentRateNameIndex = 18,
    kVUVTVAPaymentLabelIndex = 19,
    kVUVTVADatesAjusteesIndex = 20,
    kVUVTVAPointageIndex = 21,
    // The lines of a return.
    kVUVTVANbOfLines = 27,
};

// Row and line of the table: which return lines show under the two switches.
struct VUVTVALines {
    bool dom = false;   // the overseas lines 11 to 16
    bool taux = false;  // the apparent-rate lines 7, 10, 13 and 16
    short Count() const;
    // The return line of a row from 1; 0 outside.
    short LineToIndex(short row) const;
    // The row of a line; false when the line is hidden.
    bool IndexToLine(short line, short* row) const;
    static bool IsBold(short line);
    static bool HasSeparator(short line);
};

// The figure of one line of a return (apparent rates on value lines 1 and 2 only).
double VUVTVALineValue(const DeclarationTVA& d, short line, short valueLine);

class VUVUserTVATable : public VUVUserModuleTable {
public:
    VUVUserTVATable(VUVUserPreferences& group, VUVUserTVA& module);

    void BeforeEvaluatingData() override;
    void BeforeEvaluatingData(short period) override;
    double EvaluateNumData(short period, short row, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    void BeforeGettingData(short period) override;
    double GetNumData(short period, short row, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override;
    unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour) override;
    unsigned char GetLineSymbol(short line, RGBColor* colour) override;
    // A new detail filter of the cell's figure, or none.
    CPCellViewer* OpenCell(short period, short row, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVUserTVA& mTVA;
    VUVCalculTVAItem mItem;
    uint32_t mDeviseRef = 0;
};

class VUVUserTVAColumns : public CPTableHeader {
public:
    VUVUserTVAColumns(VUVUserTVA& module, CPTable& table);
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVUserTVA& mModule;
};

class VUVUserTVARows : public CPTableHeader {
public:
    VUVUserTVARows(VUVUserTVA& module, CPTable& table);
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override;

private:
    VUVUserTVA& mModule;
};

class VUVUserTVATopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class VUVUserTVA : public VUVUserTableModule {
public:
    explicit VUVUserTVA(VUVUserPreferences& group);
    ~VUVUserTVA() override;

    // The module's own window when none is given, the figures, the returns' listener.
    virtual void IUserTVA(CPWindow* window);

    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    VUVUserTVATable& GetTVATable() { return mTable; }
    VUVCalculTVA& GetCalcul() { return mCalcul; }
    const VUVUserCalculTVAPrefs& GetTVAPrefs() const { return mCalcul.GetPrefs(); }

    short GetNbOfTVAItems() const { return mCalcul.GetNbOfTVAItems(); }
    bool GetTVAItem(short index, VUVCalculTVAItem& item) const { return mCalcul.GetTVAItem(index, item); }

    // Rows and lines under the current switches.
    VUVTVALines Lines() const { return {DisplayDOM(), GetTVAPrefs().showTaux != 0}; }
    short GetNbOfLines() const { return Lines().Count(); }
    short LineToIndex(short row) const { return Lines().LineToIndex(row); }
    bool IndexToLine(short line, short* row) const { return Lines().IndexToLine(line, row); }
    bool DisplayDOM() const { return GetTVAPrefs().dom || mCalcul.HasDOM(); }
    // Value lines: computed, then declared and outstanding as shown.
    short GetNbOfValueLines() const;

    // The selected period (from 1): a selected column of the periods.
    bool GetSelectedTVAIndex(short* index);
    bool TVASelected();

    short GetCellLines() override { return GetNbOfValueLines(); }
    void Reset() override;
    void Preload() override;
    void PreloadCompte(VUVUserCompteServices& compte) override;
    virtual void UnLoadCompte(VUVUserCompteServices& compte);
    void SetDeviseCode(uint32_t code) override;

    // The commands.
    virtual void DoCmdNewDeclaration();
    virtual void DoCmdEditDeclaration();
    virtual void DoCmdGeneratePrevisionnel();
    // The list of the group's returns in a window of its own.
    virtual void DoCmdEditDeclarations();
    // The VAT report justifying those settings: the group's page setup, then its preview.
    virtual void DoCmdJustification(const KMBTVAReportInfos& settings);
    // With one period (a column) selected: its first and last day, the business accounts,
    // sorted by VAT date; false otherwise.
    bool GetJustificationSettings(KMBTVAReportInfos* settings);
    void DoCmdShowDeclarations();
    void DoCmdShowEncours();
    void DoCmdShowTaux();
    void DoCmdPrevisionnel();
    // The proposal of a new return: its period from 1 (0 when none exists) and figures.
    short ProposeDeclaration(DeclarationTVA& proposal);
    // Lets the user edit a return and its name; false when cancelled.
    virtual bool EditDeclaration(DeclarationTVA& declaration, unsigned char* name);

    void AdjustNbOfLines();
    void AdjustWindowName();

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    uint32_t GetModuleType() override;
    short GetModuleMenuID() override { return kVUVTVAMenuID; }

protected:
    bool ReadStatus(int) const override { return true; }
    void StoreStatus(bool, bool, bool) override {}
    uint32_t ReadDevise() const override { return mCalcul.GetPrefs().devise; }
    void StoreDevise(uint32_t code) override { mCalcul.GetPrefs().devise = code; }
    // The switches the module keeps: declared and outstanding lines, forecast, overseas.
    void WriteSettings() override;

private:
    // The account chosen for the payments and its payment rate (made when missing:
    // then false, as the command ends there).
    VUVCompte* ChoosePaymentCompte(short* rate);
    // Updates the planned payments of a period: true when one was found.
    bool UpdatePlannedPayments(VUVCompte& compte, const VUVCalculTVAItem& item, double amount, bool ask,
                               bool* changed);
    void AddPlannedPayment(VUVCompte& compte, short rate, const VUVCalculTVAItem& item, double amount,
                           CPDate date, CPDate pointe);
    void ReloadAll();
    void FiguresChanged();

    VUVCalculTVA mCalcul;
    VUVUserTVATable mTable;
    VUVUserTVATopLeft mTopLeft;
    VUVUserTVAColumns mColumns;
    VUVUserTVARows mRows;
    CPResourceSet* mDeclarations = nullptr;
};
