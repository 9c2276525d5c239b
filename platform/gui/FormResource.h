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
//
// A form may inherit another form's resource (its base, which the build names): its resource then
// starts with "inherited Name: Class", and an "inherited Name: Class" block inside it stands for
// the base's component of that name and class under the same parent. Such a block gives only
// what differs: its properties are set after the base's (a property given again overrides), its
// "turns" replaces the base's, its "object" blocks add components and its "inherited" blocks go
// on likewise into the base's children. A child the derived block names keeps the place the
// derived block gives it; a base child it does not name comes just before the first named child
// that follows it in the base (or last), so that an added component comes right after the
// inherited block before it, and a block that reorders the base's children names all of them.
// A base form's root may also declare, one line each, "placed Name: Class": a component that every
// form inheriting it creates itself, where its own layout has it (the base's class declares its
// member, so code over the base reaches it); the inheriting form's tree must hold it, of that class.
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
    bool Inherited = false;  // an "inherited" block: the base's component of this name
    std::string Turns;       // the "turns" group, or ""
    // The root's "placed" declarations: the components every inheriting form creates itself.
    std::vector<TResObject> Placed;
    std::vector<TResProperty> Properties;
    std::vector<TResObject> Children;
};

// Parses a whole resource: exactly one root object. Throws EFormResourceError naming the file and
// the line of the first fault.
TResObject ParseFormResource(const std::string& text, const std::string& fileName);

// The whole tree of a form whose resource (derived, parsed from fileName) inherits base's: the
// base's objects with the derived's blocks over them. Throws EFormResourceError when the derived
// does not start with "inherited", or names a component the base has not under that parent or of
// another class, when an added object holds an "inherited" block, or when the tree lacks a component
// the base declares placed (or has it of another class).
TResObject InheritFormResource(const TResObject& base, const TResObject& derived, const std::string& fileName);
