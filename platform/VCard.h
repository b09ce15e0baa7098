// vCard text (versions 2.1, 3.0 and 4.0 read; 3.0 written): cards as ordered lists
// of properties, each kept as it was read (group, name, parameters, value still in
// its escaped form), so that a card rewritten after a change keeps every property
// it did not touch, ours or another program's. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PlatformVCardParam {
    std::string name;  // upper case; "TYPE" for the bare values of older cards
    std::string value; // without quotes
};

struct PlatformVCardProperty {
    std::string group; // "item1" in "item1.TEL", else empty
    std::string name;  // upper case
    std::vector<PlatformVCardParam> params;
    std::string value; // as written in the card (escapes, quoted-printable), unfolded

    // The values of the TYPE parameters, lower case, commas split.
    std::vector<std::string> Types() const;
    bool HasType(std::string_view type) const;
    // The value as text: quoted-printable decoded, bytes that are not UTF-8 taken as
    // Latin-1, escapes undone. Empty for binary (base64) values.
    std::string Text() const;
    // A structured value (N, ADR, ORG) split on its semicolons, each part as text.
    std::vector<std::string> Components() const;

    // A new property from texts (escaped here), with these TYPE values.
    static PlatformVCardProperty MakeText(std::string name, std::string_view text,
                                          const std::vector<std::string>& types = {});
    static PlatformVCardProperty MakeStructured(std::string name, const std::vector<std::string>& parts,
                                                const std::vector<std::string>& types = {});
};

struct PlatformVCard {
    std::vector<PlatformVCardProperty> properties; // between BEGIN and END

    const PlatformVCardProperty* Find(std::string_view name) const;
    PlatformVCardProperty* Find(std::string_view name);
    // The first property's text; empty when there is none.
    std::string Text(std::string_view name) const;
    // Replaces the first property of that name (keeping its group and parameters other
    // than the encoding) or appends one; the others of that name are left alone.
    void SetText(std::string_view name, std::string_view text);
    void SetStructured(std::string_view name, const std::vector<std::string>& parts);
    void RemoveAll(std::string_view name);
};

std::string PlatformVCardEscape(std::string_view text);

// Every card of the text that reads as one. A card with a line that is not a property,
// without its END, or with a BEGIN inside it is skipped and counted in *skipped; what
// lies outside cards is ignored.
std::vector<PlatformVCard> PlatformReadVCards(std::string_view text, int* skipped = nullptr);
// The card as vCard text, CRLF line ends, lines folded at 75 bytes (never inside a
// UTF-8 character). A card without VERSION is written as 3.0.
std::string PlatformWriteVCard(const PlatformVCard& card);
