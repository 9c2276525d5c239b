// The text of a form resource and its parse tree. A resource describes one form: an object block
// per component, its properties one per line, its children nested, each block closed by "end":
//
//   object SetIPForm: TSetIPForm
//     Caption = 'Set IP'
//     BorderIcons = [biSystemMenu]
//     object LabelIPAddress: TLabel
//       Left = 16
//       Caption = 'IP Address'
//     end
//   end
//
// Values: integers (with a sign), strings in single quotes ('' is a quote, #nn a character by its
// code, + joins pieces, also across lines), identifiers (enumerations, True/False, colour names,
// handler and component names), sets [a, b], string lists ('a' 'b') (after a dotted name such as
// Items.Strings) and collections < item Caption = 'x' end item ... end >. Property names may be
// dotted paths (Font.Style). A line "turns Name" inside an object says that the control takes
// turns with the other controls of its parent marked with the same name: they share one place
// and are never shown together (the layout check lets them overlap). "//" starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SysUtils.h"

// A fault in a resource: the message is "file:line: what is wrong" (with the class and property
// where there is one: "file:line: TEdit.MaxLength: ...").
class EFormResourceError : public Exception {
public:
    using Exception::Exception;
};

struct TResItem;

struct TResValue {
    enum TKind { vInt, vString, vIdent, vSet, vList, vCollection };
    TKind Kind = vInt;
    int64_t Int = 0;                   // vInt
    std::string Text;                  // vString, vIdent
    std::vector<std::string> Items;    // vSet: member names; vList: the strings
    std::vector<TResItem> Collection;  // vCollection
    // How the value reads in a message ("'abc'", "alTop", "[a, b]", "12", "(...)", "<...>").
    std::string Describe() const;
};

struct TResProperty {
    std::string Name;
    TResValue Value;
    int Line = 0;
};

// An item of a collection: properties only.
struct TResItem {
    int Line = 0;
    std::vector<TResProperty> Properties;
};

struct TResObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::string Turns;  // the "turns" group, or ""
    std::vector<TResProperty> Properties;
    std::vector<TResObject> Children;
};

// Parses a whole resource: exactly one root object. Throws EFormResourceError naming the file and
// the line of the first fault.
TResObject ParseFormResource(const std::string& text, const std::string& fileName);
