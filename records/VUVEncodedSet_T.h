// A typed record set whose records convert themselves: the typed conversions call
// the record's own Encode and Decode.
#pragma once

#include "core/CPResourceSet_T.h"

template <class Base, class T> class VUVEncodedSet_T : public Base {
public:
    using Base::Base;
    using Base::DecodeResource;
    using Base::EncodeResource;
    void EncodeResource(short, T* record, const CPDataEncoding& encoding) override {
        record->Encode(encoding);
    }
    void DecodeResource(short, T* record, const CPDataEncoding& encoding) override {
        record->Decode(encoding);
    }
};

// The plain typed set over the store alone, and the one in the user's order.
template <class T> using VUVEncodedResourceSet_T = VUVEncodedSet_T<CPResourceSet_T<T>, T>;
template <class T> using VUVEncodedSortableSet_T = VUVEncodedSet_T<CPSortableResourceSet_T<T>, T>;
template <class T> using VUVEncodedSortedSet_T = VUVEncodedSet_T<CPSortedResourceSet_T<T>, T>;
