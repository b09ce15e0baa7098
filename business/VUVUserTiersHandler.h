// The group-level handlers of third parties and deals: an account's third party (or
// deal) of an operation line is the group's record of the same name. The third-party
// handler can work on a view of the group's third parties (its clients or its
// suppliers): a third party outside the view is then no record of the handler's.
#pragma once

#include "group/VUVUserResourceHandler.h"

// Message lists of the two handlers, laid out as the categories' (rename 1, in use 3,
// delete 4, merge target 5).
enum : short { kVUVUserTiersStrings = 5831, kVUVUserAffairesStrings = 5832 };
// The group's lists of third parties and of deals.
enum : uint32_t { kVUVUserTiersListCommand = 2123, kVUVUserAffairesListCommand = 2124 };

// Their lists open by the commands above.
extern const VUVUserSharedTable kVUVUserTiersTable;
extern const VUVUserSharedTable kVUVUserAffairesTable;
using VUVUserTiersHandler = VUVUserSharedHandlerOf<kVUVUserTiersTable>;
using VUVUserAffairesHandler = VUVUserSharedHandlerOf<kVUVUserAffairesTable>;
