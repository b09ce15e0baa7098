#include "import/KMBINGStream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

template <class Test> bool Recognise(CPStream& stream, Test test) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        stream.SetMarker(0, kCPFromStart);
        yes = test();
        return yes;
    });
}

// A title: the field in Mac Roman, trimmed, compared ignoring case and accents.
bool Title(unsigned char* f, const char* title) {
    return KMBIsLoosely(KMBTrim(KMBWinToMac(f)), title);
}

constexpr const char* kArgentaTitles[] = {"Date valeur",
                                          ("R\x8E" "f\x8Erence de l'op\x8Eration"),
                                          "Description",
                                          "Montant de l'op\x8Eration",
                                          "Devise",
                                          "Date d'op\x8Eration",
                                          "Compte de contrepartie",
                                          "Nom de la contrepartie :",
                                          "Communication 1 :",
                                          "Communication 2 :"};
constexpr const char* kCBCTitles[] = {"Num\x8Ero de compte", "Nom rubrique", "Nom",         "Devise",  "Num\x8Ero extrait",
                                      "Date",               "Description",  "Date valeur", "Montant", "Solde"};

// A line of exactly count fields.
bool ReadLine(KMBDialectFields& fields, Str255* out, int count) {
    for (int i = 0; i + 1 < count; ++i)
        if (!fields.Inner(out[i])) return false;
    return fields.Closing(out[count - 1]);
}

} // namespace

// ---- ING

KMBINGStream::KMBINGStream(CPCSVStream* stream) : mCopy(std::make_unique<CPHandleStream>()) {
    stream->SetMarker(0, kCPFromStart);
    const int32_t length = stream->GetLength();
    std::string bytes(size_t(length > 0 ? length : 0), '\0');
    int32_t n = length;
    if (n > 0) stream->ReadData(bytes.data(), &n);
    bytes.resize(size_t(n > 0 ? n : 0));
    std::string copy;
    copy.reserve(bytes.size());
    for (char c : bytes)
        if (c != ' ' || copy.empty() || copy.back() != ' ') copy += c;
    int32_t size = int32_t(copy.size());
    if (size) mCopy->WriteData(copy.data(), &size);
    mCopy->SetMarker(0, kCPFromStart);
    mFields = std::make_unique<KMBDialectFields>(*mCopy, true, ';');
}

KMBINGStream::~KMBINGStream() = default;

bool KMBINGStream::IsINGStream(CPCSVStream& stream) {
    return Recognise(stream, [&] {
        stream.SetSepChar(';');
        KMBDialectFields fields(stream, true, ';');
        Str255 f;
        return fields.Inner(f) && KMBIsLoosely(KMBWinToMac(f), "Num\x8Ero de mouvement");
    });
}

bool KMBINGStream::GetHeader(INGHeader*) {
    mFields->Rewind();
    Str255 f[5];
    if (!ReadLine(*mFields, f, 5)) return false;
    const char* titles[] = {"Num\x8Ero de mouvement", "Date comptable", "Date valeur", "D\x8Etail du mouvement",
                            "Montant total du mouvement dans la devise du compte"};
    for (int i = 0; i < 5; ++i)
        if (!KMBIsLoosely(KMBWinToMac(f[i]), titles[i])) return false;
    return true;
}

bool KMBINGStream::GetEcriture(INGEcriture* e) {
    *e = INGEcriture();
    if (mFields->AtEnd()) return false;
    Str255 f;
    if (!mFields->Inner(f)) return false;
    if (!mFields->Inner(f)) return false;
    e->date = KMBDate(f);
    if (!mFields->Inner(f) || !mFields->Inner(e->libelle)) return false;
    if (!mFields->Closing(f)) return false;
    e->montant = KMBAmount(f);
    return true;
}

// ---- CBSL

KMBCBSLStream::KMBCBSLStream(CPTabCrStream* stream) : mFields(*stream, false, 0) {}

bool KMBCBSLStream::IsCBSLStream(CPTabCrStream& stream) {
    return Recognise(stream, [&] {
        KMBCBSLStream reader(&stream);
        CBSLHeader h;
        return reader.GetHeader(&h);
    });
}

bool KMBCBSLStream::GetHeader(CBSLHeader*) {
    mFields.Rewind();
    Str255 f[8];
    if (!ReadLine(mFields, f, 8)) return false;
    const char* titles[] = {"Account#", "Date-Posted", "Effective-Date", "Amount", nullptr, "Cheque#", "Description"};
    for (int i = 0; i < 7; ++i)
        if (titles[i] && !KMBIsExactly(f[i], titles[i])) return false;
    return true;
}

bool KMBCBSLStream::GetEcriture(CBSLEcriture* e) {
    *e = CBSLEcriture();
    if (mFields.AtEnd()) return false;
    Str255 f[6];
    if (!ReadLine(mFields, f, 6)) return false;
    e->date = KMBDate(f[2]);
    KMBReplace(f[3], ',', ' ');
    KMBReplace(f[3], '.', ',');
    e->montant = KMBAmount(f[3]);
    KMBCopyCut(f[4], e->numeroCheque, 7);
    CPStrCopy(KMBTrim(f[5]), e->libelle);
    return true;
}

// ---- Argenta

VUVArgentaStream::VUVArgentaStream(CPCSVStream* stream) : mFields(*stream, true, ';') {
    stream->SetSepChar(';');
}

bool VUVArgentaStream::IsArgentaStream(CPCSVStream& stream) {
    return Recognise(stream, [&] {
        VUVArgentaStream reader(&stream);
        ArgentaHeader h;
        return reader.GetHeader(&h);
    });
}

bool VUVArgentaStream::GetHeader(ArgentaHeader* h) {
    *h = ArgentaHeader();
    mFields.Rewind();
    Str255 f[10];
    if (!mFields.Inner(f[0]) || !Title(f[0], "Num\x8Ero du compte :")) return false;
    if (!mFields.Inner(h->compte) || !mFields.Inner(h->infoCompte) || !mFields.SkipLine()) return false;
    if (!ReadLine(mFields, f, 10)) return false;
    for (int i = 0; i < 10; ++i)
        if (!Title(f[i], kArgentaTitles[i])) return false;
    return true;
}

bool VUVArgentaStream::GetEcriture(const ArgentaHeader&, ArgentaEcriture* e) {
    *e = ArgentaEcriture();
    if (mFields.AtEnd()) return false;
    Str255 f[10];
    if (!ReadLine(mFields, f, 10)) return false;
    // Description / reference / counterpart's name / counterpart's account.
    std::string libelle;
    const int parts[] = {2, 1, 7, 6};
    for (int i = 0; i < 4; ++i) {
        if (i) libelle += " / ";
        libelle.append(reinterpret_cast<const char*>(f[parts[i]] + 1), f[parts[i]][0]);
    }
    e->libelle[0] = static_cast<unsigned char>(std::min<size_t>(libelle.size(), 255));
    std::memcpy(e->libelle + 1, libelle.data(), e->libelle[0]);
    e->devise = CPFourCC("    ");
    e->date = KMBDate(KMBTrim(f[5]));
    e->montant = KMBAmount(KMBReplace(KMBTrim(f[3]), '.', 0));
    return true;
}

// ---- CBC

KMBCBCStream::KMBCBCStream(CPCSVStream* stream) : mFields(*stream, true, ';') {
    stream->SetSepChar(';');
}

bool KMBCBCStream::IsCBCStream(CPCSVStream& stream) {
    return Recognise(stream, [&] {
        KMBCBCStream reader(&stream);
        KMBCBCHeader h;
        return reader.GetHeader(&h);
    });
}

bool KMBCBCStream::GetHeader(KMBCBCHeader* h) {
    *h = KMBCBCHeader();
    mFields.Rewind();
    Str255 f[10];
    if (!ReadLine(mFields, f, 10)) return false;
    for (int i = 0; i < 10; ++i)
        if (!Title(f[i], kCBCTitles[i])) return false;
    // A statement line must follow.
    CPStream& stream = mFields.Stream();
    const int32_t first = stream.GetMarker();
    if (!mFields.Inner(h->compte)) return false;
    stream.SetMarker(first, kCPFromStart);
    return true;
}

bool KMBCBCStream::GetEcriture(const KMBCBCHeader&, KMBCBCEcriture* e) {
    *e = KMBCBCEcriture();
    if (mFields.AtEnd()) return false;
    Str255 f[10];
    if (!ReadLine(mFields, f, 10)) return false;
    CPStrCopy(f[6], e->libelle);
    e->devise = CPFourCC("    ");
    e->date = KMBDate(KMBTrim(f[5]));
    e->montant = KMBAmount(KMBTrim(f[8]));
    e->solde = KMBAmount(KMBTrim(f[9]));
    return true;
}
