#include "import/VUVABC2035File.h"

#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPNumbers.h"
#include "import/VUVABC2035Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

const unsigned char kABCPrive[] = {5, 'P', 'r', 'i', 'v', 0x8E, 0};

namespace {

// The most fields any kind reads ("C" lines of bank accounts).
constexpr int kMaxFields = 21;

std::string_view View(const unsigned char* s) {
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

bool Is(const unsigned char* s, std::string_view text) {
    return View(s) == text;
}

// A field's text cut to a buffer of size bytes.
void Keep(const unsigned char* text, unsigned char* out, size_t size) {
    CPStrCopy(text, out, short(size - 1));
}

std::string Decimal(uint32_t n) {
    return std::to_string(n);
}

// One line of the file as its kind reads it.
class Line {
public:
    Line(uint32_t number, const unsigned char (*fields)[256], int count)
        : mNumber(number), mFields(fields), mCount(count) {}

    const unsigned char* Field(int n) const {
        static const unsigned char kEmpty[1] = {0};
        return n <= mCount && n <= kMaxFields ? mFields[n - 1] : kEmpty;
    }
    int Count() const { return mCount; }

    // Reading fields by position must not run into the next line.
    void Need(int fields) const {
        if (mCount < fields) {
            Str255 count;
            const std::string text = Decimal(uint32_t(mCount));
            CPStrCopy(CPString(text.c_str()), count);
            Fail(mCount + 1, kABCTooFewFieldsIndex, count);
        }
    }
    // A date that must be there.
    uint32_t Date(int n) const {
        uint32_t date = 0;
        if (!ReadDate(n, &date) || date == 0) Fail(n, kABCBadDateIndex, Field(n));
        return date;
    }
    // A date that may be left empty (0).
    uint32_t OptionalDate(int n) const {
        uint32_t date = 0;
        if (Field(n)[0] == 0) return 0;
        if (!ReadDate(n, &date)) Fail(n, kABCBadDateIndex, Field(n));
        return date;
    }
    // A number in the system's format; an empty text is 0.
    double Number(int n) const {
        double value = 0;
        if (!MacStrToNum(Field(n), value) || !std::isfinite(value)) Fail(n, kABCBadNumberIndex, Field(n));
        return value;
    }
    bool Flag(int n) const { return Is(Field(n), "1"); }

    [[noreturn]] void Fail(int field, short index, const unsigned char* value) const {
        CPString text(kABC2035Strings, kABCLineErrorIndex);
        CPString why(kABC2035Strings, index);
        CPStrInsertVar(why, 1, value);
        CPStrInsertVar(text, 1, CPString(Decimal(mNumber).c_str()));
        CPStrInsertVar(text, 2, CPString(Decimal(uint32_t(field)).c_str()));
        CPStrInsertVar(text, 3, why);
        throw VUVABC2035Error(mNumber, field, text);
    }

private:
    bool ReadDate(int n, uint32_t* date) const {
        const unsigned char* text = Field(n);
        return text[0] != 0 && CPIsValidDateStr(text) && CPStrToDate(text, *date, false);
    }

    uint32_t mNumber;
    const unsigned char (*mFields)[256];
    int mCount;
};

class Reader {
public:
    explicit Reader(VUVABC2035Lists& lists) : mLists(lists) {}

    void Take(const Line& line) {
        const unsigned char* kind = line.Field(1);
        if (Is(kind, "C"))
            Chart(line);
        else if (Is(kind, "D") || Is(kind, "R") || Is(kind, "T") || Is(kind, "B") || Is(kind, "L"))
            Entry(line, kind[1]);
        else if (Is(kind, "I"))
            Immo(line);
        else if (Is(kind, "AD") || Is(kind, "AT"))
            Automatique(line, kind[2] == 'D');
        // The address lines and any other kind are passed over.
    }

    // The bank accounts stop one short of the last position, which is the private one's.
    void Finish() {
        ABCCompte prive;
        CPStrCopy(kABCPrive, prive.nom);
        mLists.comptes.push_back(prive);
        mLists.prive = int16_t(mLists.comptes.size());
    }

private:
    void Chart(const Line& line) {
        const unsigned char* kind = line.Field(3);
        if (Is(kind, "Financiers")) {
            line.Need(21);
            if (mLists.comptes.size() >= size_t(INT16_MAX - 1))
                line.Fail(4, kABCTooManyComptesIndex, line.Field(4));
            ABCCompte c;
            Keep(line.Field(4), c.nom, sizeof c.nom);
            Keep(line.Field(6), c.numeroComptable, sizeof c.numeroComptable);
            c.soldeOuverture = line.Number(7);
            Keep(line.Field(17), c.nomBanque, sizeof c.nomBanque);
            Keep(line.Field(18), c.codeBanque, sizeof c.codeBanque);
            Keep(line.Field(19), c.codeGuichet, sizeof c.codeGuichet);
            Keep(line.Field(20), c.numeroCompteBancaire, sizeof c.numeroCompteBancaire);
            Keep(line.Field(21), c.cleRib, sizeof c.cleRib);
            mLists.comptes.push_back(c);
            // Entries name their account by its first position.
            mPositions.emplace(std::string(View(c.nom)), int16_t(mLists.comptes.size()));
            return;
        }
        if (Is(kind, "T.V.A.")) {
            line.Need(10);
            ABCTVA t;
            Keep(line.Field(4), t.nom, sizeof t.nom);
            Keep(line.Field(6), t.numeroComptable, sizeof t.numeroComptable);
            t.valeurTaux = line.Number(10);
            mLists.tvas.push_back(t);
            return;
        }
        if (Is(kind, "Immo")) {
            line.Need(6);
            ABCCategorie c;
            Keep(line.Field(4), c.nom, sizeof c.nom);
            Keep(line.Field(6), c.numeroComptable, sizeof c.numeroComptable);
            c.estDepense = true;
            mLists.categories.push_back(c);
            return;
        }
        line.Need(6);
        const unsigned char* numero = line.Field(6);
        if (numero[0] == 0) return;
        const unsigned char first = numero[1];
        if (first == '4') {
            ABCTiers t;
            Keep(line.Field(4), t.nom, sizeof t.nom);
            Keep(numero, t.numeroComptable, sizeof t.numeroComptable);
            mLists.tiers.push_back(t);
            return;
        }
        if (first != '6' && first != '7' && first != '8') return;
        line.Need(12);
        ABCCategorie c;
        Keep(line.Field(4), c.nom, sizeof c.nom);
        Keep(numero, c.numeroComptable, sizeof c.numeroComptable);
        c.estDepense = first != '7';
        // The family: field 12, " - ", field 3; field 3 alone when field 12 is empty.
        if (line.Field(12)[0] != 0) {
            CPStrCopy(line.Field(12), c.famille);
            CPStrConcat(c.famille, CPString(" - "));
        }
        CPStrConcat(c.famille, line.Field(3));
        mLists.categories.push_back(c);
    }

    int16_t Position(const unsigned char* name) const {
        const auto found = mPositions.find(std::string(View(name)));
        return found == mPositions.end() ? 0 : found->second;
    }

    void Entry(const Line& line, unsigned char kind) {
        const bool virement = kind == 'T', depense = kind == 'D';
        line.Need(depense || virement ? 15 : 16);
        ABCOperation e;
        e.date = line.Date(2);
        Keep(line.Field(3), e.piece, sizeof e.piece);
        Keep(line.Field(4), e.libelle, sizeof e.libelle);
        e.indexCompte = Position(line.Field(5));
        e.montantTotal = line.Number(6);
        for (int v = 0; v < 4; ++v) {
            Keep(line.Field(7 + 2 * v), e.ventilations[v].affectation, sizeof e.ventilations[v].affectation);
            e.ventilations[v].montantAffecte = line.Number(8 + 2 * v);
        }
        if (depense || virement) {
            e.montantTotal = -e.montantTotal;
            for (auto& v : e.ventilations)
                v.montantAffecte = -v.montantAffecte;
        }
        e.estDepense = depense;
        e.estBordereau = kind == 'B';
        e.estLigneBordereau = kind == 'L';
        if (depense)
            e.estPointe = line.Flag(15);
        else if (virement)
            e.estPointe = line.Flag(15) || (line.Count() >= 16 && line.Flag(16));
        else
            e.estPointe = line.Flag(16);
        if (virement) {
            // An allocation naming a bank account makes the entry a transfer to it.
            for (auto& v : e.ventilations) {
                if (v.affectation[0] == 0 || CPEqualString(v.affectation, kABCPrive, true)) continue;
                const int16_t target = Position(v.affectation);
                if (target == 0) continue;
                v.affectation[0] = 0;
                e.estVirement = true;
                e.indexCompteVirement = target;
            }
        }
        mLists.operations.push_back(e);
    }

    void Immo(const Line& line) {
        line.Need(8);
        ABCImmo i;
        Keep(line.Field(2), i.nom, sizeof i.nom);
        i.dateAcquisition = line.OptionalDate(3);
        i.valeurAcquisition = line.Number(4);
        i.tauxAnnuel = line.Number(6);
        i.partProfessionnelle = line.Number(7);
        i.estLineaire = line.Flag(8);
        mLists.immos.push_back(i);
    }

    void Automatique(const Line& line, bool depense) {
        line.Need(17);
        ABCAutomatique a;
        a.prochaineDate = line.Date(2);
        Keep(line.Field(4), a.libelle, sizeof a.libelle);
        a.indexCompte = Position(line.Field(5));
        Keep(line.Field(6), a.texteMontant, sizeof a.texteMontant);
        a.estDepense = depense;
        Keep(line.Field(7), a.affectation, sizeof a.affectation);
        // A step of 0 would never move the next date on.
        const std::string_view period = View(line.Field(15));
        uint32_t units = 0;
        bool digits = !period.empty() && period.size() <= 5;
        for (const char c : period) {
            if (c < '0' || c > '9')
                digits = false;
            else
                units = units * 10 + uint32_t(c - '0');
        }
        if (!digits || units == 0 || units > uint32_t(INT16_MAX))
            line.Fail(15, kABCBadPeriodIndex, line.Field(15));
        a.periode = uint16_t(units);
        a.enMois = Is(line.Field(16), "2");
        a.dateFin = line.OptionalDate(17);
        mLists.automatiques.push_back(a);
    }

    VUVABC2035Lists& mLists;
    std::unordered_map<std::string, int16_t> mPositions;
};

} // namespace

bool VUVIsABC2035Stream(CPTabCrStream& fields) {
    bool answer = false;
    try {
        fields.SetMarker(0, kCPFromStart);
        Str255 first = {};
        bool endOfRecord = false;
        fields.ReadField(first, &endOfRecord);
        answer = Is(first, "#Nom");
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A stream that cannot be read is no 2035 export.
        answer = false;
    }
    try {
        fields.SetMarker(0, kCPFromStart);
    } catch (...) {
        // Left where it is: the answer stands.
    }
    return answer;
}

bool VUVProIsABC2035ImportFile(const FSSpec& file) {
    CPFileStream stream(file);
    stream.Open(kCPReadAccess);
    CPTabCrStream fields(stream, true);
    const bool answer = VUVIsABC2035Stream(fields);
    stream.Close();
    return answer;
}

void VUVReadABC2035(CPTabCrStream& fields, VUVABC2035Lists& lists) {
    lists = VUVABC2035Lists();
    Reader reader(lists);
    unsigned char values[kMaxFields][256];
    fields.SetMarker(0, kCPFromStart);
    const int32_t length = fields.GetLength();
    uint32_t number = 0;
    int count = 0;
    while (fields.GetMarker() < length) {
        const int32_t start = fields.GetMarker();
        ++number;
        count = 0;
        bool endOfRecord = false;
        while (!endOfRecord) {
            Str255 text = {};
            const bool endOfData = fields.ReadField(text, &endOfRecord);
            if (count < kMaxFields) std::memcpy(values[count], text, size_t(text[0]) + 1);
            ++count;
            if (endOfData) endOfRecord = true;
        }
        reader.Take(Line(number, values, count));
        if (fields.GetMarker() <= start) break; // a stream that no longer moves
    }
    reader.Finish();
}
