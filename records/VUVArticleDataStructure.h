// The property table of the group's articles: the names and text forms under which an
// article's fields are listed, edited and exchanged. A record-set table: the record
// argument is the article's 16-bit id and property 1 its name; the VAT rate and the
// category are named after the records they point to.
#pragma once

#include "records/VUVSharedDataStructures.h"

enum : short { kVUVArticlePropertyNames = 635 };

// Eleven properties: name, reference, bar code, unit price, quantity decimals, purchase
// price, eco-participation, VAT rate, catalogue flag, category, colour.
class VUVArticleDataStructure : public VUVSharedDataStructure {
public:
    VUVArticleDataStructure(CPResourceSet* articles, CPResourceSet* categories, CPResourceSet* tvas);
};
