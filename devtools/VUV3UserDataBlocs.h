// The version-3 group file's invoice blocks, as the data dictionary describes them:
// an 18-byte header, the identifier of the invoice the block belongs to, and a payload.
#pragma once

#include "records/Facture.h"
#include "records/RecordConventions.h"

#pragma pack(push, 2)
struct VUV3UserDataItemBloc {
    UserDataHeader header;
    DataID facture;
    int32_t data;
};
static_assert(sizeof(VUV3UserDataItemBloc) == 26);

struct VUV3UserDataExtraBloc {
    VUV3UserDataExtraBloc() = default; // the header and the payload as they construct
    UserDataHeader header;
    DataID facture;
    FactureExtra extra;
};
static_assert(sizeof(VUV3UserDataExtraBloc) == 310);

struct VUV3UserDataAddressBloc {
    VUV3UserDataAddressBloc() = default;
    UserDataHeader header;
    DataID facture;
    FactureAddress address;
};
static_assert(sizeof(VUV3UserDataAddressBloc) == 336);

struct VUV3UserDataLigneBloc {
    VUV3UserDataLigneBloc() = default;
    UserDataHeader header;
    DataID facture;
    LigneFacture ligne;
};
static_assert(sizeof(VUV3UserDataLigneBloc) == 194);
#pragma pack(pop)
