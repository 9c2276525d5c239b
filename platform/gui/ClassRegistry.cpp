/*
 * Builds a table that describes the component classes by name: the parent of each, how to create
 * one, and for each property a closure that checks a parsed value and passes it to a setter. The
 * table is filled once, at the first lookup, by chains of ClassDef calls in RegisterAll, parents
 * before the classes that name them. A caller finds a class by name, object or type, asks it for a
 * property, and calls the Apply of that property with the object, the value and a context.
 * Property lookups climb the parent links and take just the properties registered for the wanted
 * use. A value of the wrong form ends in an EPropertyValue that says what was expected. After the
 * filling, lookups only read the classes; the cache from C++ type to class still changes and has
 * its own lock.
 */
#include "ClassRegistry.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "Application.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Mask.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Timer.h"

namespace {

// Property keys are stored and looked up in this form, so "Font.Color" and "font.color" both
// become "FONT.COLOR". The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char holds for bytes from 0x80 up.
std::string Upper(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Ignores case, which BoolOf uses for True and False. The names in the tables below do not go
// through here: NamedValue compares them exactly.
bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

using Names = std::vector<std::pair<std::string, int64_t>>;

// ---- Value conversions: each throws EPropertyValue saying what was expected ----

int64_t IntOf(const TResValue& v) {
    // No conversion is tried: an identifier or a string that looks like a number is refused too.
    // Callers that accept names as well go through EnumOf.
    if (v.Kind != TResValue::vInt) throw EPropertyValue("a number is expected, not " + v.Describe());
    return v.Int;
}

// Values are kept in 64 bits, the setters take an int.
int IntValue(const TResValue& v) {
    const int64_t n = IntOf(v);
    // The check comes before the cast, so 2147483648 is reported as out of range and does not turn
    // into -2147483648.
    if (n < INT32_MIN || n > INT32_MAX) throw EPropertyValue(v.Describe() + " is out of range");
    return static_cast<int>(n);
}

// Accepts just the two identifiers, in any case. The number 1 and the string 'True' are both
// refused.
bool BoolOf(const TResValue& v) {
    if (v.Kind == TResValue::vIdent && SameName(v.Text, "True")) return true;
    if (v.Kind == TResValue::vIdent && SameName(v.Text, "False")) return false;
    throw EPropertyValue("True or False is expected, not " + v.Describe());
}

// The result refers into v, so it may be used only as long as v lives; the closures below pass it
// straight on to a setter.
const std::string& StringOf(const TResValue& v) {
    if (v.Kind != TResValue::vString) throw EPropertyValue("a string is expected, not " + v.Describe());
    return v.Text;
}

// The text in what becomes the start of the message, as in "a component name is expected, not
// ...". Like StringOf, this returns a reference into v.
const std::string& IdentOf(const TResValue& v, const char* what) {
    if (v.Kind != TResValue::vIdent) throw EPropertyValue(std::string(what) + " is expected, not " + v.Describe());
    return v.Text;
}

// Keeps error messages short: at most eight names are listed, then ", ..." if there are more.
// AlignNames with its 6 names appears whole, while ColorNames with 36 stops after clGray.
std::string NameList(const Names& names) {
    std::string s;
    for (size_t i = 0; i < names.size() && i < 8; ++i) s += (i ? ", " : "") + names[i].first;
    if (names.size() > 8) s += ", ...";
    return s;
}

// A search from the front that is exact in case, so "clred" is unknown although "clRed" is in the
// table. The message lists names from the table to show which kind of name belongs here.
int64_t NamedValue(const Names& names, const std::string& name) {
    for (const auto& [n, value] : names)
        if (n == name) return value;
    throw EPropertyValue("unknown value " + name + " (one of " + NameList(names) + ")");
}

// An identifier of the names, or a number.
int64_t EnumOf(const TResValue& v, const Names& names) {
    // A number is passed on as it is, without being looked up in names, so a colour may be written
    // as a plain number. Only an identifier has to be in the table.
    if (v.Kind == TResValue::vInt) return v.Int;
    return NamedValue(names, IdentOf(v, "an identifier"));
}

// The values are joined with OR, so a table used here must give each name its own bit. An empty
// set yields 0, which reaches the setter and clears what was set before; a member named twice
// changes nothing.
unsigned SetOf(const TResValue& v, const Names& names) {
    if (v.Kind != TResValue::vSet) throw EPropertyValue("a set [...] is expected, not " + v.Describe());
    unsigned bits = 0;
    // One unknown member throws and drops the whole set, so the setter is not called with a part
    // of it.
    for (const std::string& member : v.Items) bits |= static_cast<unsigned>(NamedValue(names, member));
    return bits;
}

// Returns a reference into v, to be used while v lives.
const std::vector<std::string>& ListOf(const TResValue& v) {
    if (v.Kind != TResValue::vList) throw EPropertyValue("a string list ( ... ) is expected, not " + v.Describe());
    return v.Items;
}

// This table and the ones below are filled during static initialisation, and registration copies
// them into the properties. The first lookup must therefore come after that, not from a static
// initialiser of another source file, or the copies could be empty. The order of the entries
// matters only for the names an error message shows.
const Names ColorNames = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

// A charset may also be given as a number that is not listed here; ClassDef::Charset then keeps
// its low byte.
const Names CharsetNames = {{"ANSI_CHARSET", ANSI_CHARSET},
                            {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                            {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                            {"OEM_CHARSET", OEM_CHARSET}};

const Names AlignNames = {{"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
                          {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
const Names AlignmentNames = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
// One table serves both TFormBorderStyle of the forms and TBorderStyle of the other controls. The
// setters cast the plain number, so a name used for both must have the same value in both.
const Names BorderStyleNames = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
const Names PositionNames = {{"poDesigned", poDesigned},
                             {"poDefault", poDefault},
                             {"poDefaultPosOnly", poDefaultPosOnly},
                             {"poDefaultSizeOnly", poDefaultSizeOnly},
                             {"poScreenCenter", poScreenCenter},
                             {"poDesktopCenter", poDesktopCenter},
                             {"poMainFormCenter", poMainFormCenter},
                             {"poOwnerFormCenter", poOwnerFormCenter}};
// This table and FontStyleNames are read through SetOf, which joins values with OR, unlike the
// tables of alternatives around them, which are read through EnumOf.
const Names BorderIconNames = {
    {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}};
const Names FontStyleNames = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
const Names DragModeNames = {{"dmManual", dmManual}, {"dmAutomatic", dmAutomatic}};
const Names ModalResultNames = {{"mrNone", mrNone},   {"mrOk", mrOk},       {"mrCancel", mrCancel},
                                {"mrAbort", mrAbort}, {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore},
                                {"mrYes", mrYes},     {"mrNo", mrNo}};
const Names ComboStyleNames = {{"csDropDown", csDropDown}, {"csSimple", csSimple}, {"csDropDownList", csDropDownList}};
const Names CheckStateNames = {{"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}};
const Names BevelNames = {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
const Names ViewStyleNames = {
    {"vsIcon", vsIcon}, {"vsSmallIcon", vsSmallIcon}, {"vsList", vsList}, {"vsReport", vsReport}};
const Names SortTypeNames = {{"stNone", stNone}, {"stData", stData}, {"stText", stText}, {"stBoth", stBoth}};
const Names TabStyleNames = {{"tsTabs", tsTabs}, {"tsButtons", tsButtons}, {"tsFlatButtons", tsFlatButtons}};
const Names ToolButtonStyleNames = {{"tbsButton", tbsButton},
                                    {"tbsCheck", tbsCheck},
                                    {"tbsDropDown", tbsDropDown},
                                    {"tbsSeparator", tbsSeparator},
                                    {"tbsDivider", tbsDivider}};

// ---- The registry ----

struct Registry {
    // The map owns the descriptions through pointers, so their addresses stay fixed while classes
    // are added, and Parent links and the pointers handed to callers remain valid. Each name must
    // be registered once: a second registration would delete the first description while its
    // children still point to it. Keys are exact in case.
    std::map<std::string, std::unique_ptr<TClassInfo>> Classes;
    // Guards ByType alone. Classes needs no lock, because it is complete before Registered returns
    // and is only read from then on.
    std::mutex Lock;
    // Remembers the answers of ClassOf, including those for types that are not registered
    // themselves and resolved to an ancestor.
    std::unordered_map<std::type_index, const TClassInfo*> ByType;
};

// Declared ahead because the constructor of ClassDef calls it without arguments that depend on C,
// so the name must be known where the template is defined.
Registry& TheRegistry();

// Registration of one class: its properties in a readable chain.
template <class C>
class ClassDef {
public:
    // Enters the class into the registry at once; the calls chained after it fill in the
    // description already stored there.
    ClassDef(const char* name, const char* parent) {
        Registry& r = TheRegistry();
        auto info = std::make_unique<TClassInfo>();
        info->Name = name;
        // The function at throws when the parent is not registered yet, so a class must come after
        // its parent in RegisterAll. A null parent marks the root.
        if (parent) info->Parent = r.Classes.at(parent).get();
        info->Type = &typeid(C);
        // True for objects of derived classes too, so several classes answer yes for one object;
        // ClassOf picks the deepest of them.
        info->Is = [](const TObject* o) { return dynamic_cast<const C*>(o) != nullptr; };
        // Taken before the move below empties info. The object itself does not move, so the
        // pointer stays good once the map owns it.
        FInfo = info.get();
        r.Classes[name] = std::move(info);
    }

    // Marks a class that can be made by name. Classes registered without this call, such as
    // TControl or TCustomEdit, keep an empty Create.
    ClassDef& Creatable() {
        // The test is made at compile time: for a class that is abstract or has no constructor
        // taking an owner, the assignment is left out and Create stays empty without any message.
        if constexpr (std::is_constructible_v<C, TComponent*>)
            FInfo->Create = [](TComponent* owner) { return new C(owner); };
        return *this;
    }

    // Stores a step to be run on an object once it is loaded; the tool bar uses it to lay out its
    // buttons. The cast is unchecked, so the object must be a C.
    ClassDef& Loaded(std::function<void(C*)> f) {
        FInfo->Loaded = [f](TObject* o) { f(static_cast<C*>(o)); };
        return *this;
    }

    // The setter is captured by value because the closure lives in the registry long after the
    // chain that built it. A deferred property is meant for the loaded pass, when the other
    // properties and components are there; uses tells which lookups may find it.
    ClassDef& Int(const char* name, std::function<void(C*, int)> f, unsigned uses = puResource, bool deferred = false) {
        return Add(name, TPropKind::Int, uses, deferred, {},
                   [f](TObject* o, const TResValue& v, TPropContext&) { f(Cast(o), IntValue(v)); });
    }
    ClassDef& Bool(const char* name, std::function<void(C*, bool)> f, unsigned uses = puResource) {
        return Add(name, TPropKind::Bool, uses, false, {},
                   [f](TObject* o, const TResValue& v, TPropContext&) { f(Cast(o), BoolOf(v)); });
    }
    ClassDef& String(const char* name, std::function<void(C*, const std::string&)> f, unsigned uses = puResource,
                     bool deferred = false) {
        return Add(name, TPropKind::String, uses, deferred, {},
                   [f](TObject* o, const TResValue& v, TPropContext&) { f(Cast(o), StringOf(v)); });
    }
    // The names are stored twice: in the property, where callers can read them, and in the
    // closure, which converts the value with them.
    ClassDef& Enum(const char* name, const Names& names, std::function<void(C*, int)> f) {
        return Add(name, TPropKind::Enum, puResource, false, names,
                   [f, names](TObject* o, const TResValue& v, TPropContext&) {
                       // The setter gets a plain int and casts it to its own enum type. Since
                       // EnumOf lets numbers through, that int need not be one of the names.
                       f(Cast(o), static_cast<int>(EnumOf(v, names)));
                   });
    }
    ClassDef& Set(const char* name, const Names& names, std::function<void(C*, unsigned)> f) {
        return Add(name, TPropKind::Set, puResource, false, names,
                   [f, names](TObject* o, const TResValue& v, TPropContext&) { f(Cast(o), SetOf(v, names)); });
    }
    // Unlike most kinds, a colour is open to both uses by default, so a resource and the interface
    // texts can each set it.
    ClassDef& Color(const char* name, std::function<void(C*, TColor)> f, unsigned uses = puBoth) {
        return Add(name, TPropKind::Color, uses, false, ColorNames, [f](TObject* o, const TResValue& v, TPropContext&) {
            f(Cast(o), static_cast<TColor>(EnumOf(v, ColorNames)));
        });
    }
    ClassDef& Charset(const char* name, std::function<void(C*, uint8_t)> f, unsigned uses = puBoth) {
        return Add(name, TPropKind::Charset, uses, false, CharsetNames,
                   [f](TObject* o, const TResValue& v, TPropContext&) {
                       // Keeps the low eight bits, going through an unsigned type so that the
                       // result is defined for negative numbers too: 256 becomes 0 and -1 becomes
                       // 255.
                       f(Cast(o), static_cast<uint8_t>(static_cast<uint64_t>(EnumOf(v, CharsetNames)) & 0xFFu));
                   });
    }
    // A string list property (Items.Strings): the list is replaced.
    ClassDef& Strings(const char* name, std::function<TStrings*(C*)> items) {
        return Add(name, TPropKind::Strings, puResource, false, {},
                   [items](TObject* o, const TResValue& v, TPropContext&) {
                       // The new list is complete before the control is touched. If the value is
                       // no list, ListOf throws and the old items stay as they were.
                       TStringList list;
                       for (const std::string& s : ListOf(v)) list.Add(s);
                       items(Cast(o))->Assign(list);
                   });
    }
    // A property that takes a list of texts in its own way (the interface texts' Captions).
    ClassDef& List(const char* name, std::function<void(C*, const std::vector<std::string>&)> f, unsigned uses) {
        // Has the same kind as Strings, but what happens to the existing entries is left to f: the
        // captions of lists replace or append, while those of a status bar only fill panels.
        return Add(name, TPropKind::Strings, uses, false, {},
                   [f](TObject* o, const TResValue& v, TPropContext&) { f(Cast(o), ListOf(v)); });
    }
    // Takes a string like String does; the separate kind lets a caller tell a file name from a
    // text. The name goes to the setter unchanged.
    ClassDef& File(const char* name, std::function<void(C*, const std::string&)> f, unsigned uses = puInterfaceText) {
        return Add(name, TPropKind::File, uses, false, {},
                   [f](TObject* o, const TResValue& v, TPropContext&) { f(Cast(o), StringOf(v)); });
    }
    // A collection: cleared, then one item per entry, made by add and set up by the item class.
    template <class Item>
    ClassDef& Collection(const char* name, const char* itemClass, std::function<void(C*)> clear,
                         std::function<Item*(C*)> add) {
        const std::string itemName = itemClass;
        // Calls AddInfo and not Add, because the reference to the new property is needed below to
        // set ItemClass.
        TPropInfo& p = AddInfo(name, TPropKind::Collection, puResource, false, {},
                               [clear, add, itemName](TObject* o, const TResValue& v, TPropContext& ctx) {
                                   // Checked before the clearing below, so a value of the wrong
                                   // kind leaves the old items in place.
                                   if (v.Kind != TResValue::vCollection)
                                       throw EPropertyValue("a collection < ... > is expected, not " + v.Describe());
                                   // Looked up when the property is applied, not when it is
                                   // registered. FindClass goes through Registered, which would
                                   // wait for itself if called during the registration. The result
                                   // is used without a test for null, so itemClass must name a
                                   // registered class.
                                   const TClassInfo* cls = FindClass(itemName);
                                   clear(Cast(o));
                                   // Items are made in the order of the entries, and each is
                                   // filled before the next one is added.
                                   for (const TResItem& item : v.Collection) ctx.ApplyItem(add(Cast(o)), *cls, item);
                               });
        // Lets a caller find the class, and with it the properties, of the items without applying
        // a value.
        p.ItemClass = itemClass;
        return *this;
    }
    // A reference to another component of the form of class T (set in the loaded pass).
    template <class T>
    ClassDef& Ref(const char* name, const char* className, std::function<void(C*, T*)> f) {
        // The class name serves the error message only; the actual test is the cast to T. A copy
        // is kept because the closure outlives this call.
        const std::string expected = className;
        // Deferred, since the form may name a component that is created after this one.
        return Add(name, TPropKind::Component, puResource, true, {},
                   [f, expected](TObject* o, const TResValue& v, TPropContext& ctx) {
                       const std::string& target = IdentOf(v, "a component name");
                       TComponent* c = ctx.Component(target);
                       // A missing component and one of the wrong class get different messages, so
                       // the two tests stay apart and in this order.
                       if (!c) throw EPropertyValue("the form has no component " + target);
                       // Accepts descendants of T: ActiveControl asks for a TWinControl, and a
                       // component of a class derived from it will do.
                       T* typed = dynamic_cast<T*>(c);
                       if (!typed) throw EPropertyValue(target + " is not a " + expected);
                       f(Cast(o), typed);
                   });
    }
    // An event: the closure member E C::* takes the form's handler of the given name.
    template <class E>
    ClassDef& Event(const char* name, E C::*member) {
        const std::string eventName = name;
        // Deferred like a reference, so handlers are attached in the loaded pass and not while the
        // plain properties are being set.
        return Add(name, TPropKind::Event, puResource, true, {},
                   [member, eventName](TObject* o, const TResValue& v, TPropContext& ctx) {
                       // Comes before the test below, so a value that is no identifier is an error
                       // even when no events are bound.
                       const std::string& handler = IdentOf(v, "a handler name");
                       // A context that does not bind events leaves the member as it is, and a
                       // handler the form lacks is then no error.
                       if (!ctx.BindsEvents()) return;
                       const std::any* h = ctx.Handler(handler);
                       if (!h) throw EPropertyValue("the form has no handler " + handler);
                       // The cast gives null unless the stored object has exactly the type E. A
                       // function that could merely be converted to E does not match, so handlers
                       // must be stored under the closure type of the event.
                       const E* fn = std::any_cast<E>(h);
                       if (!fn)
                           throw EPropertyValue("handler " + handler + " does not take the parameters of " + eventName);
                       // The closure is copied into the member, replacing the handler that was
                       // there.
                       Cast(o)->*member = *fn;
                   });
    }

private:
    // Unchecked, for speed and brevity at every call: a property may be applied only to an object
    // of the class it was found through or of a descendant. ClassOf followed by FindProperty keeps
    // to this.
    static C* Cast(TObject* o) { return static_cast<C*>(o); }

    TPropInfo& AddInfo(const char* name, TPropKind kind, unsigned uses, bool deferred, const Names& names,
                       std::function<void(TObject*, const TResValue&, TPropContext&)> apply) {
        // Each class has its own map, so a name registered again in a descendant does not touch
        // the property of the parent; it hides it in lookups. The same name twice in one class
        // overwrites the first entry.
        TPropInfo& p = FInfo->Properties[Upper(name)];
        // The key is in capitals, so the written spelling is kept here for display.
        p.Name = name;
        p.Kind = kind;
        p.Uses = uses;
        p.Deferred = deferred;
        p.Names = names;
        p.Apply = std::move(apply);
        return p;
    }
    ClassDef& Add(const char* name, TPropKind kind, unsigned uses, bool deferred, const Names& names,
                  std::function<void(TObject*, const TResValue&, TPropContext&)> apply) {
        AddInfo(name, kind, uses, deferred, names, std::move(apply));
        return *this;
    }

    // Not owned: the registry holds the description, which outlives this short-lived helper.
    TClassInfo* FInfo;
};

// Colour and font colour and character set: the classes that take a colour.
template <class C>
void Colours(ClassDef<C>& def) {
    // These three are not registered on TControl, where the name, size and style of the font are.
    // A class that is not passed through here, such as TButton or TImage, therefore has no Color
    // property to be found.
    def.Color("Color", [](C* x, TColor c) { x->SetColor(c); })
        .Color("Font.Color", [](C* x, TColor c) { x->Font()->SetColor(c); })
        .Charset("Font.Charset", [](C* x, uint8_t c) { x->Font()->SetCharset(c); });
}

// Name i replaces item i, or is appended; items beyond the last name stay.
void MergeItems(TStrings* items, const std::vector<std::string>& names) {
    // With three items and two names, the first two items change and the third stays. With two
    // items and three names, the third name is added.
    for (size_t i = 0; i < names.size(); ++i) {
        const int index = static_cast<int>(i);
        // Count is read anew in each round, so an item appended in one round is counted in the
        // next.
        if (index < items->Count())
            items->SetString(index, names[i]);
        else
            items->Add(names[i]);
    }
}

// Runs inside the call_once of Registered, so nothing here may call FindClass, ClassOf or another
// lookup that goes through it. A new class goes after its parent, under the name by which
// resources call it.
void RegisterAll() {
    // The root of the chain: its null parent ends the loops that climb from class to class.
    ClassDef<TObject>("TObject", nullptr);
    ClassDef<TComponent>("TComponent", "TObject").Int("Tag", [](TComponent* x, int v) { x->SetTag(v); });

    // Title is open to the interface texts alone, as is Icon through the default of File. A lookup
    // for a resource finds neither here.
    ClassDef<TApplication>("TApplication", "TComponent")
        .String(
            "Title", [](TApplication* x, const std::string& v) { x->Title = v; }, puInterfaceText)
        .File("Icon", [](TApplication* x, const std::string& v) { x->Icon()->LoadFromFile(v); });

    // Properties marked puBoth can also be changed by the interface texts; those without a mark
    // are for resources. What is registered here is found for each class below it, so descendants
    // repeat a name only to change its uses or its setter.
    ClassDef<TControl>("TControl", "TComponent")
        .Int(
            "Left", [](TControl* x, int v) { x->SetLeft(v); }, puBoth)
        .Int(
            "Top", [](TControl* x, int v) { x->SetTop(v); }, puBoth)
        .Int(
            "Width", [](TControl* x, int v) { x->SetWidth(v); }, puBoth)
        .Int(
            "Height", [](TControl* x, int v) { x->SetHeight(v); }, puBoth)
        .Int("ClientWidth", [](TControl* x, int v) { x->SetClientWidth(v); })
        .Int("ClientHeight", [](TControl* x, int v) { x->SetClientHeight(v); })
        .Enum("Align", AlignNames, [](TControl* x, int v) { x->SetAlign(static_cast<TAlign>(v)); })
        .Bool(
            "Visible", [](TControl* x, bool v) { x->SetVisible(v); }, puBoth)
        .Bool(
            "Enabled", [](TControl* x, bool v) { x->SetEnabled(v); }, puBoth)
        .String(
            "Hint", [](TControl* x, const std::string& v) { x->SetHint(v); }, puBoth)
        .Bool("ShowHint", [](TControl* x, bool v) { x->SetShowHint(v); })
        .Bool("ParentFont", [](TControl* x, bool v) { x->SetParentFont(v); })
        .String("Font.Name", [](TControl* x, const std::string& v) { x->Font()->SetName(v); })
        .Int("Font.Size", [](TControl* x, int v) { x->Font()->SetSize(v); })
        .Int("Font.Height", [](TControl* x, int v) { x->Font()->SetHeight(v); })
        .Set("Font.Style", FontStyleNames, [](TControl* x, unsigned v) { x->Font()->SetStyle(v); })
        .Enum("DragMode", DragModeNames, [](TControl* x, int v) { x->SetDragMode(static_cast<TDragMode>(v)); })
        .Ref<TPopupMenu>("PopupMenu", "TPopupMenu", [](TControl* x, TPopupMenu* m) { x->SetPopupMenu(m); })
        .Event("OnClick", &TControl::OnClick)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnMouseMove", &TControl::OnMouseMove)
        .Event("OnDragOver", &TControl::OnDragOver)
        .Event("OnDragDrop", &TControl::OnDragDrop);

    // TabOrder is a place among other controls, so it waits for the loaded pass.
    ClassDef<TWinControl>("TWinControl", "TControl")
        .Int(
            "TabOrder", [](TWinControl* x, int v) { x->SetTabOrder(v); }, puResource, true)
        .Bool("TabStop", [](TWinControl* x, bool v) { x->SetTabStop(v); })
        .Event("OnEnter", &TWinControl::OnEnter)
        .Event("OnExit", &TWinControl::OnExit)
        .Event("OnKeyDown", &TWinControl::OnKeyDown)
        .Event("OnKeyUp", &TWinControl::OnKeyUp)
        .Event("OnKeyPress", &TWinControl::OnKeyPress);
    // This class and the next add no properties. They are needed as parents: without them the
    // registration of TLabel or TPanel would throw.
    ClassDef<TGraphicControl>("TGraphicControl", "TControl");
    ClassDef<TCustomControl>("TCustomControl", "TWinControl");

    // ---- Forms ----
    {
        // Has no Creatable, so a form is not made through Create. An object of a class derived
        // from TForm that is not registered itself resolves to this entry in ClassOf.
        ClassDef<TForm> d("TForm", "TWinControl");
        d.String(
             "Caption", [](TForm* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Enum("BorderStyle", BorderStyleNames,
                  [](TForm* x, int v) { x->SetBorderStyle(static_cast<TFormBorderStyle>(v)); })
            .Set("BorderIcons", BorderIconNames, [](TForm* x, unsigned v) { x->SetBorderIcons(v); })
            .Enum("Position", PositionNames, [](TForm* x, int v) { x->SetPosition(static_cast<TPosition>(v)); })
            .Bool("AutoScroll", [](TForm* x, bool v) { x->SetAutoScroll(v); })
            .Bool("AutoSize", [](TForm* x, bool v) { x->SetAutoSize(v); })
            .Ref<TWinControl>("ActiveControl", "TWinControl", [](TForm* x, TWinControl* c) { x->SetActiveControl(c); })
            .File("Icon", [](TForm* x, const std::string& v) { x->Icon()->LoadFromFile(v); })
            .Event("OnCreate", &TForm::OnCreate)
            .Event("OnShow", &TForm::OnShow)
            .Event("OnHide", &TForm::OnHide)
            .Event("OnClose", &TForm::OnClose)
            .Event("OnDestroy", &TForm::OnDestroy)
            .Event("OnActivate", &TForm::OnActivate)
            .Event("OnDeactivate", &TForm::OnDeactivate);
        Colours(d);
    }
    {
        ClassDef<TScrollBox> d("TScrollBox", "TWinControl");
        d.Creatable().Enum("BorderStyle", BorderStyleNames,
                           [](TScrollBox* x, int v) { x->SetBorderStyle(static_cast<TBorderStyle>(v)); });
        Colours(d);
    }

    // ---- Edits ----
    ClassDef<TCustomEdit>("TCustomEdit", "TWinControl")
        .String("Text", [](TCustomEdit* x, const std::string& v) { x->SetText(v); })
        .Int("MaxLength", [](TCustomEdit* x, int v) { x->SetMaxLength(v); })
        .Bool("ReadOnly", [](TCustomEdit* x, bool v) { x->SetReadOnly(v); })
        .String("PasswordChar",
                [](TCustomEdit* x, const std::string& v) {
                    // The length is in bytes, so a character stored as two bytes is refused as
                    // well.
                    if (v.size() > 1) throw EPropertyValue("one character is expected, not '" + v + "'");
                    // An empty string is allowed and passes 0 on.
                    x->SetPasswordChar(v.empty() ? 0 : v[0]);
                })
        .Enum("BorderStyle", BorderStyleNames,
              [](TCustomEdit* x, int v) { x->SetBorderStyle(static_cast<TBorderStyle>(v)); })
        .Event("OnChange", &TCustomEdit::OnChange);
    {
        ClassDef<TEdit> d("TEdit", "TCustomEdit");
        // Registers Text again because TCustomEdit opens it to resources only. With this entry the
        // interface texts can set the text of a TEdit, while for a TMemo the same lookup finds
        // nothing.
        d.Creatable().String(
            "Text", [](TEdit* x, const std::string& v) { x->SetText(v); }, puBoth);
        Colours(d);
    }
    {
        // Text is repeated with puBoth for the same reason as in TEdit.
        ClassDef<TMaskEdit> d("TMaskEdit", "TCustomEdit");
        d.Creatable()
            .String("EditMask", [](TMaskEdit* x, const std::string& v) { x->SetEditMask(v); })
            .String(
                "Text", [](TMaskEdit* x, const std::string& v) { x->SetText(v); }, puBoth);
        Colours(d);
    }
    {
        ClassDef<TMemo> d("TMemo", "TCustomEdit");
        d.Creatable()
            .Strings("Lines.Strings", [](TMemo* x) { return x->Lines(); })
            .Bool("WordWrap", [](TMemo* x, bool v) { x->SetWordWrap(v); });
        Colours(d);
    }
    {
        // The parent named here decides what is inherited. As it is TWinControl and not
        // TCustomEdit, lookups find no Text, MaxLength or ReadOnly for this class.
        ClassDef<TRichEdit> d("TRichEdit", "TWinControl");
        d.Creatable().Strings("Lines.Strings", [](TRichEdit* x) { return x->Lines(); });
        Colours(d);
    }

    // ---- Texts, buttons, checks ----
    {
        ClassDef<TLabel> d("TLabel", "TGraphicControl");
        d.Creatable()
            .String(
                "Caption", [](TLabel* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Bool("AutoSize", [](TLabel* x, bool v) { x->SetAutoSize(v); })
            .Enum("Alignment", AlignmentNames, [](TLabel* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); })
            .Bool("WordWrap", [](TLabel* x, bool v) { x->SetWordWrap(v); })
            .Bool("Transparent", [](TLabel* x, bool v) { x->SetTransparent(v); });
        Colours(d);
    }
    {
        ClassDef<TStaticText> d("TStaticText", "TWinControl");
        d.Creatable()
            .String(
                "Caption", [](TStaticText* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Enum("Alignment", AlignmentNames,
                  [](TStaticText* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); })
            .Enum("BorderStyle", BorderStyleNames,
                  [](TStaticText* x, int v) { x->SetBorderStyle(static_cast<TBorderStyle>(v)); });
        Colours(d);
    }
    ClassDef<TButton>("TButton", "TWinControl")
        .Creatable()
        .String(
            "Caption", [](TButton* x, const std::string& v) { x->SetCaption(v); }, puBoth)
        .Enum("ModalResult", ModalResultNames, [](TButton* x, int v) { x->SetModalResult(v); })
        .Bool("Default", [](TButton* x, bool v) { x->SetDefault(v); })
        .Bool("Cancel", [](TButton* x, bool v) { x->SetCancel(v); });
    ClassDef<TSpeedButton>("TSpeedButton", "TGraphicControl")
        .Creatable()
        .String(
            "Caption", [](TSpeedButton* x, const std::string& v) { x->SetCaption(v); }, puBoth)
        .Bool("Flat", [](TSpeedButton* x, bool v) { x->SetFlat(v); })
        .Int("GroupIndex", [](TSpeedButton* x, int v) { x->SetGroupIndex(v); })
        .Bool("Down", [](TSpeedButton* x, bool v) { x->SetDown(v); })
        .Bool("AllowAllUp", [](TSpeedButton* x, bool v) { x->SetAllowAllUp(v); });
    {
        // Checked and State are two ways to set the same box. Checked alone is open to the
        // interface texts; the third state, cbGrayed, can be named only through State.
        ClassDef<TCheckBox> d("TCheckBox", "TWinControl");
        d.Creatable()
            .String(
                "Caption", [](TCheckBox* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Bool(
                "Checked", [](TCheckBox* x, bool v) { x->SetChecked(v); }, puBoth)
            .Enum("State", CheckStateNames, [](TCheckBox* x, int v) { x->SetState(static_cast<TCheckBoxState>(v)); })
            .Bool("AllowGrayed", [](TCheckBox* x, bool v) { x->SetAllowGrayed(v); })
            .Enum("Alignment", AlignmentNames,
                  [](TCheckBox* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); });
        Colours(d);
    }
    {
        ClassDef<TRadioButton> d("TRadioButton", "TWinControl");
        d.Creatable()
            .String(
                "Caption", [](TRadioButton* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Bool(
                "Checked", [](TRadioButton* x, bool v) { x->SetChecked(v); }, puBoth)
            .Enum("Alignment", AlignmentNames,
                  [](TRadioButton* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); });
        Colours(d);
    }
    {
        ClassDef<TGroupBox> d("TGroupBox", "TWinControl");
        d.Creatable().String(
            "Caption", [](TGroupBox* x, const std::string& v) { x->SetCaption(v); }, puBoth);
        Colours(d);
    }

    // ---- Lists and choices ----
    ClassDef<TCustomListBox>("TCustomListBox", "TWinControl")
        .Strings("Items.Strings", [](TCustomListBox* x) { return x->Items(); })
        .Int(
            "ItemIndex", [](TCustomListBox* x, int v) { x->SetItemIndex(v); }, puResource, true)
        .Bool("MultiSelect", [](TCustomListBox* x, bool v) { x->SetMultiSelect(v); })
        .Bool("Sorted", [](TCustomListBox* x, bool v) { x->SetSorted(v); })
        .Int("ItemHeight", [](TCustomListBox* x, int v) { x->SetItemHeight(v); });
    {
        // ItemIndex is registered again to open it to the interface texts, and stays deferred so
        // that the items exist before one is chosen. Captions merges its names into the items,
        // whereas Items.Strings replaces the list.
        ClassDef<TListBox> d("TListBox", "TCustomListBox");
        d.Creatable()
            .Int(
                "ItemIndex", [](TListBox* x, int v) { x->SetItemIndex(v); }, puBoth, true)
            .List(
                "Captions", [](TListBox* x, const std::vector<std::string>& v) { MergeItems(x->Items(), v); },
                puInterfaceText);
        Colours(d);
    }
    {
        // Keeps the ItemIndex of TCustomListBox, for resources only, and has no Captions, so the
        // interface texts do not reach its items.
        ClassDef<TCheckListBox> d("TCheckListBox", "TCustomListBox");
        d.Creatable().Event("OnClickCheck", &TCheckListBox::OnClickCheck);
        Colours(d);
    }
    {
        // Its parent is TWinControl, so the list properties are registered afresh and not taken
        // from TCustomListBox. ItemIndex and Text both wait for the loaded pass, when the items
        // and the style have been set.
        ClassDef<TComboBox> d("TComboBox", "TWinControl");
        d.Creatable()
            .Strings("Items.Strings", [](TComboBox* x) { return x->Items(); })
            .Int(
                "ItemIndex", [](TComboBox* x, int v) { x->SetItemIndex(v); }, puBoth, true)
            .String(
                "Text", [](TComboBox* x, const std::string& v) { x->SetText(v); }, puResource, true)
            .Enum("Style", ComboStyleNames, [](TComboBox* x, int v) { x->SetStyle(static_cast<TComboBoxStyle>(v)); })
            .Int("MaxLength", [](TComboBox* x, int v) { x->SetMaxLength(v); })
            .Int("DropDownCount", [](TComboBox* x, int v) { x->SetDropDownCount(v); })
            .Bool("Sorted", [](TComboBox* x, bool v) { x->SetSorted(v); })
            .List(
                "Captions", [](TComboBox* x, const std::vector<std::string>& v) { MergeItems(x->Items(), v); },
                puInterfaceText)
            .Event("OnChange", &TComboBox::OnChange);
        Colours(d);
    }
    {
        // ItemIndex is deferred here too: a button can be chosen only once Items.Strings or the
        // captions have made it.
        ClassDef<TRadioGroup> d("TRadioGroup", "TCustomControl");
        d.Creatable()
            .String(
                "Caption", [](TRadioGroup* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Strings("Items.Strings", [](TRadioGroup* x) { return x->Items(); })
            .Int(
                "ItemIndex", [](TRadioGroup* x, int v) { x->SetItemIndex(v); }, puBoth, true)
            .Int("Columns", [](TRadioGroup* x, int v) { x->SetColumns(v); })
            .List(
                "Captions", [](TRadioGroup* x, const std::vector<std::string>& v) { MergeItems(x->Items(), v); },
                puInterfaceText);
        Colours(d);
    }

    // ---- Containers and pictures ----
    {
        ClassDef<TPanel> d("TPanel", "TCustomControl");
        d.Creatable()
            .String(
                "Caption", [](TPanel* x, const std::string& v) { x->SetCaption(v); }, puBoth)
            .Enum("BevelInner", BevelNames, [](TPanel* x, int v) { x->SetBevelInner(static_cast<TBevelCut>(v)); })
            .Enum("BevelOuter", BevelNames, [](TPanel* x, int v) { x->SetBevelOuter(static_cast<TBevelCut>(v)); })
            .Int("BevelWidth", [](TPanel* x, int v) { x->SetBevelWidth(v); })
            .Enum("BorderStyle", BorderStyleNames,
                  [](TPanel* x, int v) { x->SetBorderStyle(static_cast<TBorderStyle>(v)); })
            .Enum("Alignment", AlignmentNames, [](TPanel* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); });
        Colours(d);
    }
    ClassDef<TImage>("TImage", "TGraphicControl")
        .Creatable()
        .Bool("AutoSize", [](TImage* x, bool v) { x->SetAutoSize(v); })
        .Bool("Stretch", [](TImage* x, bool v) { x->SetStretch(v); })
        .Bool("Center", [](TImage* x, bool v) { x->SetCenter(v); })
        .Bool("Transparent", [](TImage* x, bool v) { x->SetTransparent(v); })
        .File("Picture", [](TImage* x, const std::string& v) { x->Picture()->LoadFromFile(v); });
    ClassDef<TBevel>("TBevel", "TGraphicControl").Creatable();
    ClassDef<TImageList>("TImageList", "TComponent")
        .Creatable()
        .Int("Width", [](TImageList* x, int v) { x->SetWidth(v); })
        .Int("Height", [](TImageList* x, int v) { x->SetHeight(v); })
        .List(
            "Pictures",
            [](TImageList* x, const std::vector<std::string>& files) {
                // Each picture that loads replaces its entry; one that does not leaves it.
                TBitmap bitmap;
                // The position in the list is the number of the picture, and one bitmap object is
                // reused for all files.
                for (size_t i = 0; i < files.size(); ++i) {
                    // The try lies inside the loop so that a failure costs one entry and does not
                    // shift the others: if the second of three files does not load, entries 0 and
                    // 2 are still replaced. Exceptions of other kinds than Exception do leave the
                    // loop.
                    try {
                        bitmap.LoadFromFile(files[i]);
                        x->Replace(static_cast<int>(i), &bitmap, nullptr);
                    } catch (const Exception&) {
                    }
                }
            },
            puInterfaceText);

    // ---- Common controls ----
    ClassDef<TListColumn>("TListColumn", "TObject")
        .String("Caption", [](TListColumn* x, const std::string& v) { x->SetCaption(v); })
        .Int("Width", [](TListColumn* x, int v) { x->SetWidth(v); })
        .Enum("Alignment", AlignmentNames, [](TListColumn* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); })
        .Bool("AutoSize", [](TListColumn* x, bool v) { x->SetAutoSize(v); });
    {
        // Columns, for resources, clears the columns and builds new ones. Captions, for the
        // interface texts, renames them in place, so their widths and alignment are kept.
        ClassDef<TListView> d("TListView", "TWinControl");
        d.Creatable()
            .Collection<TListColumn>(
                "Columns", "TListColumn", [](TListView* x) { x->Columns()->Clear(); },
                [](TListView* x) { return x->Columns()->Add(); })
            .Enum("ViewStyle", ViewStyleNames, [](TListView* x, int v) { x->SetViewStyle(static_cast<TViewStyle>(v)); })
            .Bool("MultiSelect", [](TListView* x, bool v) { x->SetMultiSelect(v); })
            .Bool("ReadOnly", [](TListView* x, bool v) { x->SetReadOnly(v); })
            .Bool("RowSelect", [](TListView* x, bool v) { x->SetRowSelect(v); })
            .Bool("HideSelection", [](TListView* x, bool v) { x->SetHideSelection(v); })
            .Bool("GridLines", [](TListView* x, bool v) { x->SetGridLines(v); })
            .Bool("Checkboxes", [](TListView* x, bool v) { x->SetCheckboxes(v); })
            .Bool("ShowColumnHeaders", [](TListView* x, bool v) { x->SetShowColumnHeaders(v); })
            .Enum("SortType", SortTypeNames, [](TListView* x, int v) { x->SetSortType(static_cast<TSortType>(v)); })
            .Ref<TImageList>("SmallImages", "TImageList", [](TListView* x, TImageList* i) { x->SetSmallImages(i); })
            .Ref<TImageList>("LargeImages", "TImageList", [](TListView* x, TImageList* i) { x->SetLargeImages(i); })
            .Ref<TImageList>("StateImages", "TImageList", [](TListView* x, TImageList* i) { x->SetStateImages(i); })
            .List(
                "Captions",
                [](TListView* x, const std::vector<std::string>& names) {
                    TListColumns* columns = x->Columns();
                    for (size_t i = 0; i < names.size(); ++i) {
                        const int index = static_cast<int>(i);
                        // Names beyond the last column add columns: with two columns and three
                        // names, the third name gets a new column.
                        TListColumn* column = index < columns->Count() ? columns->Items(index) : columns->Add();
                        column->SetCaption(names[i]);
                    }
                },
                puInterfaceText)
            .Event("OnSelectItem", &TListView::OnSelectItem)
            .Event("OnCustomDrawItem", &TListView::OnCustomDrawItem)
            .Event("OnCustomDrawSubItem", &TListView::OnCustomDrawSubItem)
            .Event("OnColumnClick", &TListView::OnColumnClick);
        Colours(d);
    }
    ClassDef<TTabSheet>("TTabSheet", "TWinControl")
        .Creatable()
        .String(
            "Caption", [](TTabSheet* x, const std::string& v) { x->SetCaption(v); }, puBoth)
        .Bool(
            "TabVisible", [](TTabSheet* x, bool v) { x->SetTabVisible(v); }, puBoth)
        .Int("ImageIndex", [](TTabSheet* x, int v) { x->SetImageIndex(v); });
    // The reference to the active page is deferred, so the pages have been created by the time it
    // is resolved.
    ClassDef<TPageControl>("TPageControl", "TWinControl")
        .Creatable()
        .Ref<TTabSheet>("ActivePage", "TTabSheet",
                        [](TPageControl* x, TTabSheet* page) {
                            // Ref has only checked that the target is a TTabSheet. The form may
                            // hold several page controls, so the page must also belong to this
                            // one.
                            if (page->PageControl() != x)
                                throw EPropertyValue(page->Name() + " is not a page of " + x->Name());
                            x->SetActivePage(page);
                        })
        .Enum("Style", TabStyleNames, [](TPageControl* x, int v) { x->SetStyle(static_cast<TTabStyle>(v)); })
        .Ref<TImageList>("Images", "TImageList", [](TPageControl* x, TImageList* i) { x->SetImages(i); })
        .Event("OnChange", &TPageControl::OnChange)
        .Event("OnChanging", &TPageControl::OnChanging);
    ClassDef<TStatusPanel>("TStatusPanel", "TObject")
        .String("Text", [](TStatusPanel* x, const std::string& v) { x->SetText(v); })
        .Int("Width", [](TStatusPanel* x, int v) { x->SetWidth(v); })
        .Enum("Alignment", AlignmentNames, [](TStatusPanel* x, int v) { x->SetAlignment(static_cast<TAlignment>(v)); });
    {
        // SimplePanel decides which of the two interface texts takes effect, so it has to be set
        // before they are applied.
        ClassDef<TStatusBar> d("TStatusBar", "TWinControl");
        d.Creatable()
            .Collection<TStatusPanel>(
                "Panels", "TStatusPanel", [](TStatusBar* x) { x->Panels()->Clear(); },
                [](TStatusBar* x) { return x->Panels()->Add(); })
            .Bool("SimplePanel", [](TStatusBar* x, bool v) { x->SetSimplePanel(v); })
            .String("SimpleText", [](TStatusBar* x, const std::string& v) { x->SetSimpleText(v); })
            .Bool("SizeGrip", [](TStatusBar* x, bool v) { x->SetSizeGrip(v); })
            // The interface texts: Text is the simple text of a simple bar, Captions the panel
            // texts of the others (a panel beyond the last one is an error).
            .String(
                "Text",
                [](TStatusBar* x, const std::string& v) {
                    // On a bar with panels the text is dropped without an error, so one set of
                    // texts can give both Text and Captions.
                    if (x->SimplePanel()) x->SetSimpleText(v);
                },
                puInterfaceText)
            .List(
                "Captions",
                [](TStatusBar* x, const std::vector<std::string>& names) {
                    // The counterpart of Text: a simple bar ignores the panel texts.
                    if (x->SimplePanel()) return;
                    for (size_t i = 0; i < names.size(); ++i) {
                        // An Exception from one entry is dropped and the loop goes on with the
                        // next. No panel is added for a surplus name, unlike the columns of a list
                        // view.
                        try {
                            x->Panels()->Items(static_cast<int>(i))->SetText(names[i]);
                        } catch (const Exception&) {
                        }
                    }
                },
                puInterfaceText);
        Colours(d);
    }
    // Position is deferred so that Min and Max are in force before it, in whatever order the
    // resource lists them.
    ClassDef<TProgressBar>("TProgressBar", "TWinControl")
        .Creatable()
        .Int("Min", [](TProgressBar* x, int v) { x->SetMin(v); })
        .Int("Max", [](TProgressBar* x, int v) { x->SetMax(v); })
        .Int(
            "Position", [](TProgressBar* x, int v) { x->SetPosition(v); }, puResource, true)
        .Int("Step", [](TProgressBar* x, int v) { x->SetStep(v); })
        .Bool("Smooth", [](TProgressBar* x, bool v) { x->SetSmooth(v); });
    {
        // The layout runs as the Loaded step because it needs the buttons, which are components of
        // their own, and the final button sizes.
        ClassDef<TToolBar> d("TToolBar", "TWinControl");
        d.Creatable()
            .Ref<TImageList>("Images", "TImageList", [](TToolBar* x, TImageList* i) { x->SetImages(i); })
            .Int("ButtonWidth", [](TToolBar* x, int v) { x->SetButtonWidth(v); })
            .Int("ButtonHeight", [](TToolBar* x, int v) { x->SetButtonHeight(v); })
            .Bool("ShowCaptions", [](TToolBar* x, bool v) { x->SetShowCaptions(v); })
            .Bool("Flat", [](TToolBar* x, bool v) { x->SetFlat(v); })
            .Loaded([](TToolBar* x) { x->LayoutButtons(); });
        Colours(d);
    }
    ClassDef<TToolButton>("TToolButton", "TGraphicControl")
        .Creatable()
        .String("Caption", [](TToolButton* x, const std::string& v) { x->SetCaption(v); })
        .Int("ImageIndex", [](TToolButton* x, int v) { x->SetImageIndex(v); })
        .Enum("Style", ToolButtonStyleNames,
              [](TToolButton* x, int v) { x->SetStyle(static_cast<TToolButtonStyle>(v)); })
        .Bool("Down", [](TToolButton* x, bool v) { x->SetDown(v); });
    {
        ClassDef<TDateTimePicker> d("TDateTimePicker", "TWinControl");
        d.Creatable().Event("OnChange", &TDateTimePicker::OnChange);
        Colours(d);
    }
    for (const char* name : {"TTreeView", "TCoolBar", "TPageScroller"}) {
        // Windowed controls that take only a colour and a font here.
        const std::string n = name;
        // The type C must be known at compile time, so the name cannot choose it and each branch
        // spells out its own. A name added to the list above without a branch would fall into the
        // last one and be registered as a TPageScroller.
        if (n == "TTreeView") {
            ClassDef<TTreeView> d(name, "TWinControl");
            d.Creatable();
            Colours(d);
        } else if (n == "TCoolBar") {
            ClassDef<TCoolBar> d(name, "TWinControl");
            d.Creatable();
            Colours(d);
        } else {
            ClassDef<TPageScroller> d(name, "TWinControl");
            d.Creatable();
            Colours(d);
        }
    }
    {
        ClassDef<TDrawGrid> d("TDrawGrid", "TCustomControl");
        d.Creatable()
            .Int("ColCount", [](TDrawGrid* x, int v) { x->SetColCount(v); })
            .Int("RowCount", [](TDrawGrid* x, int v) { x->SetRowCount(v); });
        Colours(d);
    }

    // ---- Components without a window ----
    ClassDef<TMenuItem>("TMenuItem", "TComponent")
        .Creatable()
        .String(
            "Caption", [](TMenuItem* x, const std::string& v) { x->SetCaption(v); }, puBoth)
        .Bool(
            "Enabled", [](TMenuItem* x, bool v) { x->SetEnabled(v); }, puBoth)
        .Bool(
            "Visible", [](TMenuItem* x, bool v) { x->SetVisible(v); }, puBoth)
        .Bool(
            "Checked", [](TMenuItem* x, bool v) { x->SetChecked(v); }, puBoth)
        .String(
            "Hint", [](TMenuItem* x, const std::string& v) { x->SetHint(v); }, puBoth)
        .String("ShortCut", [](TMenuItem* x, const std::string& v) { x->SetShortCut(v); })
        .Int("ImageIndex", [](TMenuItem* x, int v) { x->SetImageIndex(v); })
        .Event("OnClick", &TMenuItem::OnClick);
    // Controls refer to this class through their PopupMenu property. Being deferred, that
    // reference needs the entry only when it is applied, so its place after TControl does no harm.
    ClassDef<TPopupMenu>("TPopupMenu", "TComponent")
        .Creatable()
        .Bool("AutoPopup", [](TPopupMenu* x, bool v) { x->SetAutoPopup(v); })
        .Event("OnPopup", &TPopupMenu::OnPopup);
    ClassDef<TTimer>("TTimer", "TComponent")
        .Creatable()
        .Int("Interval",
             [](TTimer* x, int v) {
                 // Tested before the cast to unsigned, which would turn -1 into 4294967295.
                 if (v < 0) throw EPropertyValue("an interval is not negative");
                 x->SetInterval(static_cast<unsigned>(v));
             })
        .Bool("Enabled", [](TTimer* x, bool v) { x->SetEnabled(v); })
        .Event("OnTimer", &TTimer::OnTimer);
    ClassDef<TOpenDialog>("TOpenDialog", "TComponent")
        .Creatable()
        .String("FileName", [](TOpenDialog* x, const std::string& v) { x->SetFileName(v); })
        .String("Filter", [](TOpenDialog* x, const std::string& v) { x->SetFilter(v); })
        .Int("FilterIndex", [](TOpenDialog* x, int v) { x->SetFilterIndex(v); })
        .String("InitialDir", [](TOpenDialog* x, const std::string& v) { x->SetInitialDir(v); })
        .String("DefaultExt", [](TOpenDialog* x, const std::string& v) { x->SetDefaultExt(v); })
        .String("Title", [](TOpenDialog* x, const std::string& v) { x->SetTitle(v); });
    // Needs nothing but its own Create: file name, filter and the rest are found through the
    // parent.
    ClassDef<TSaveDialog>("TSaveDialog", "TOpenDialog").Creatable();
}

// Gives the registry as it stands, perhaps still empty, and is what the registration itself uses.
// Lookups go through Registered. The local static is made at the first call, so it does not depend
// on the order in which source files are initialised.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The way in for each lookup. Threads that arrive during the first call wait until RegisterAll has
// finished, so none sees a half-filled table.
Registry& Registered() {
    static std::once_flag once;
    std::call_once(once, RegisterAll);
    return TheRegistry();
}

// Counts the class itself and its ancestors: TObject is 1, TControl 3, TEdit 6. Null gives 0.
int Depth(const TClassInfo* c) {
    int d = 0;
    for (; c; c = c->Parent) ++d;
    return d;
}

}  // namespace

// Starts at the class itself, so its own entry comes before an inherited one. The name may be in
// any case. The result points into the registry and is not to be freed; null means no class in the
// chain has the property for this use.
const TPropInfo* TClassInfo::FindProperty(const std::string& name, unsigned use) const {
    const std::string key = Upper(name);
    for (const TClassInfo* c = this; c; c = c->Parent) {
        const auto it = c->Properties.find(key);
        // An entry that exists but lacks the wanted use does not end the search: the climb goes
        // on, and a parent may still supply the property.
        if (it != c->Properties.end() && (it->second.Uses & use)) return &it->second;
    }
    return nullptr;
}

// A class inherits from itself here. Comparing pointers is enough because the registry holds one
// description per class; a null argument gives false.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == other) return true;
    return false;
}

// Gathers what FindProperty would find for each name under the same use, one entry per name, in
// the order of the capitalised names.
std::vector<const TPropInfo*> TClassInfo::AllProperties(unsigned use) const {
    std::map<std::string, const TPropInfo*> found;
    // The climb starts at the class itself and a key already found is kept, so the nearest class
    // wins: for a TEdit, Text comes from TEdit and not from TCustomEdit.
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const auto& [key, p] : c->Properties)
            if ((p.Uses & use) && !found.count(key)) found[key] = &p;
    std::vector<const TPropInfo*> all;
    for (const auto& [key, p] : found) all.push_back(p);
    return all;
}

// Class names must match in case, unlike property names: "tedit" gives null. The registry keeps
// ownership of the result.
const TClassInfo* FindClass(const std::string& name) {
    Registry& r = Registered();
    const auto it = r.Classes.find(name);
    return it == r.Classes.end() ? nullptr : it->second.get();
}

// Gives the closest registered class for the actual type of the object, also when that type itself
// is unknown here. Since TObject is registered, an object always gets an answer; a null pointer
// gives null.
const TClassInfo* ClassOf(const TObject* object) {
    if (!object) return nullptr;
    Registry& r = Registered();
    // The dynamic type, not the declared one. The test for null above has to come first, because
    // typeid throws on a dereferenced null pointer.
    const std::type_index type(typeid(*object));
    {
        // Held only for the look into the cache. The search below reads Classes, which no longer
        // changes, and runs without the lock.
        std::lock_guard<std::mutex> lock(r.Lock);
        const auto it = r.ByType.find(type);
        if (it != r.ByType.end()) return it->second;
    }
    const TClassInfo* best = nullptr;
    // Each ancestor of the object answers yes as well: for a TEdit that includes TObject, at depth
    // 1, and TControl, at depth 3. TEdit itself at depth 6 wins. At equal depth the first in name
    // order stays.
    for (const auto& [name, info] : r.Classes)
        if (info->Is(object) && (!best || Depth(info.get()) > Depth(best))) best = info.get();
    std::lock_guard<std::mutex> lock(r.Lock);
    // Two threads may both have missed the cache and searched; they reach the same answer, so the
    // second write changes nothing.
    r.ByType[type] = best;
    return best;
}

// Matches the type exactly, without falling back to an ancestor as ClassOf does: a derived type
// that is not registered gives null.
const TClassInfo* FindClassOfType(const std::type_info& type) {
    for (const auto& [name, info] : Registered().Classes)
        if (*info->Type == type) return info.get();
    return nullptr;
}

// In the order of the names, not of descent: TApplication comes before its parent TComponent. A
// caller that needs parents first has to follow the Parent links.
std::vector<const TClassInfo*> RegisteredClasses() {
    std::vector<const TClassInfo*> all;
    for (const auto& [name, info] : Registered().Classes) all.push_back(info.get());
    return all;
}
