// The component classes by name and their published properties: one table of typed property
// setters that both the form-resource loader and the interface-text loader (system.ini) use.
//
// Every class of the layer is registered under its exact name with its parent class; a property
// is looked up on the class and then on its ancestors. Each property says which loader may use
// it: a resource (puResource), the interface texts (puInterfaceText) or both, so that each keeps
// exactly the classes it has always served.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Component.h"
#include "FormResource.h"

enum TPropUse : unsigned { puResource = 1, puInterfaceText = 2, puBoth = 3 };

enum class TPropKind {
    Int,
    Bool,
    String,
    Enum,        // an identifier of Names (or a number)
    Set,         // [identifiers of Names]
    Color,       // a colour name or a number
    Charset,     // a character set name or a number
    Strings,     // a string list
    Collection,  // items of ItemClass
    Component,   // the name of another component of the form
    Event,       // the name of a handler of the form
    File,        // a file name (interface texts: the picture folder + the name)
};

class TClassInfo;

// What a property's setter may ask of the loader that applies it.
class TPropContext {
public:
    virtual ~TPropContext() = default;
    // The handler of that name (nullptr: none); not called when BindsEvents() is false.
    virtual const std::any* Handler(const std::string& name) = 0;
    virtual bool BindsEvents() const = 0;
    // The component of the form with that name, or nullptr.
    virtual TComponent* Component(const std::string& name) = 0;
    // Applies the properties of a collection item.
    virtual void ApplyItem(TObject* item, const TClassInfo& itemClass, const TResItem& properties) = 0;
};

// A wrong value: the message says what is wrong; the loader adds where.
class EPropertyValue : public Exception {
public:
    using Exception::Exception;
};

struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::Int;
    unsigned Uses = puResource;
    // Applied in the loaded pass, after every component of the form exists and every other
    // property is set (an item index after the items, references to other components, tab order).
    bool Deferred = false;
    std::vector<std::pair<std::string, int64_t>> Names;  // Enum and Set members
    std::string ItemClass;                               // Collection
    std::function<void(TObject*, const TResValue&, TPropContext&)> Apply;
};

class TClassInfo {
public:
    std::string Name;
    const TClassInfo* Parent = nullptr;
    const std::type_info* Type = nullptr;
    // Makes a component of the class (nullptr for classes a resource cannot create).
    std::function<TComponent*(TComponent* owner)> Create;
    // Whether an object is of the class (or derived from it).
    std::function<bool(const TObject*)> Is;
    // Runs once the form's resource is loaded (a tool bar lays out its buttons).
    std::function<void(TObject*)> Loaded;
    std::map<std::string, TPropInfo> Properties;  // by upper-case name

    // The property on the class or its nearest ancestor that has it for that use, or nullptr.
    const TPropInfo* FindProperty(const std::string& name, unsigned use) const;
    bool InheritsFrom(const TClassInfo* other) const;
    // The properties of the class and its ancestors for that use (the nearest wins), by name.
    std::vector<const TPropInfo*> AllProperties(unsigned use) const;
};

// The class registered under exactly that name, or nullptr.
const TClassInfo* FindClass(const std::string& name);
// The nearest registered class of an object (its own, or the closest ancestor), or nullptr.
const TClassInfo* ClassOf(const TObject* object);
// The class registered for exactly that C++ type, or nullptr.
const TClassInfo* FindClassOfType(const std::type_info& type);
// Every registered class.
std::vector<const TClassInfo*> RegisteredClasses();
