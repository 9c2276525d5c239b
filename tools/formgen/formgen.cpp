// formgen <resource> <shown name> <header out> <source out> [--base-members A,B,...]
//         [--inherits <base resource> <base shown name>] [--base-form]
//
// Reads a form resource, checks every class, property and value form against the component
// layer's class table, and writes:
//   - the header: a class T<Form>Components with one member per named component of the resource
//     (except those that a base class of the form declares, --base-members) and LoadResource(form),
//     which binds those members and the form's handlers named by the resource and loads it;
//   - the source: the resource's text, registered as one of the program's form resources.
// A resource that inherits a base form's (--inherits) is checked as the whole form it makes; its
// class declares only the components it adds, the base's class (T<Base>Components, which the
// form derives from too) the inherited ones and those the base declares placed. A base form
// (--base-form) is not registered as a form of its own.
// A fault is reported as "file:line: Class.Property: what is wrong" and fails the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClassRegistry.h"
#include "FormResource.h"

namespace {

struct Generator {
    void CheckProperties(const TClassInfo& cls, const std::string& className, const std::vector<TResProperty>& props);
    std::string Shown;
    std::set<std::string> BaseMembers;
    std::vector<std::pair<std::string, std::string>> Members;  // name, class
    std::vector<std::string> Handlers;
    std::set<std::string> HandlerSet;

    [[noreturn]] void Fail(int line, const std::string& where, const std::string& what) const {
        throw EFormResourceError(Shown + ":" + std::to_string(line) + ": " + (where.empty() ? "" : where + ": ") +
                                 what);
    }

    // The shape of a value as its property takes it (the values themselves are checked when
    // the form loads, and by the layout test that loads every resource).
    void CheckValue(const TPropInfo& info, const TResProperty& p, const std::string& where) {
        const TResValue& v = p.Value;
        auto expect = [&](bool ok, const char* what) {
            if (!ok) Fail(p.Line, where, std::string(what) + " is expected, not " + v.Describe());
        };
        switch (info.Kind) {
            case TPropKind::Int:
                expect(v.Kind == TResValue::vInt, "a number");
                break;
            case TPropKind::Bool:
                expect(v.Kind == TResValue::vIdent && (v.Text == "True" || v.Text == "False"), "True or False");
                break;
            case TPropKind::String:
            case TPropKind::File:
                expect(v.Kind == TResValue::vString, "a string");
                break;
            case TPropKind::Enum:
            case TPropKind::Color:
            case TPropKind::Charset: {
                expect(v.Kind == TResValue::vIdent || v.Kind == TResValue::vInt, "an identifier");
                if (v.Kind == TResValue::vIdent) {
                    bool known = false;
                    for (const auto& [name, value] : info.Names) known = known || name == v.Text;
                    if (!known) Fail(p.Line, where, "unknown value " + v.Text);
                }
                break;
            }
            case TPropKind::Set:
                expect(v.Kind == TResValue::vSet, "a set [...]");
                for (const std::string& m : v.Items) {
                    bool known = false;
                    for (const auto& [name, value] : info.Names) known = known || name == m;
                    if (!known) Fail(p.Line, where, "unknown value " + m);
                }
                break;
            case TPropKind::Strings:
                expect(v.Kind == TResValue::vList, "a string list ( ... )");
                break;
            case TPropKind::Collection: {
                expect(v.Kind == TResValue::vCollection, "a collection < ... >");
                const TClassInfo* item = FindClass(info.ItemClass);
                for (const TResItem& i : v.Collection) CheckProperties(*item, info.ItemClass, i.Properties);
                break;
            }
            case TPropKind::Component:
                expect(v.Kind == TResValue::vIdent, "a component name");
                break;
            case TPropKind::Event:
                expect(v.Kind == TResValue::vIdent, "a handler name");
                break;
        }
    }

    void CheckPropertiesImpl(const TClassInfo& cls, const std::string& className,
                             const std::vector<TResProperty>& props) {
        for (const TResProperty& p : props) {
            const std::string where = className + "." + p.Name;
            const TPropInfo* info = cls.FindProperty(p.Name, puResource);
            if (!info) Fail(p.Line, where, "unknown property");
            CheckValue(*info, p, where);
            if (info->Kind == TPropKind::Event && HandlerSet.insert(p.Value.Text).second)
                Handlers.push_back(p.Value.Text);
        }
    }

    void Object(const TResObject& o) {
        const TClassInfo* cls = FindClass(o.ClassName);
        if (!cls) Fail(o.Line, o.ClassName, "unknown class");
        if (!cls->Create) Fail(o.Line, o.ClassName, "a resource cannot create a " + o.ClassName);
        for (const auto& [name, c] : Members)
            if (name == o.Name)
                Fail(o.Line, o.ClassName + " " + o.Name, "the form has a component " + o.Name + " already");
        Members.emplace_back(o.Name, o.ClassName);
        CheckProperties(*cls, o.ClassName, o.Properties);
        for (const TResObject& child : o.Children) Object(child);
    }

    void Root(const TResObject& root) {
        CheckProperties(*FindClass("TForm"), root.ClassName, root.Properties);
        for (const TResObject& child : root.Children) Object(child);
    }
};

void Generator::CheckProperties(const TClassInfo& cls, const std::string& className,
                                const std::vector<TResProperty>& props) {
    CheckPropertiesImpl(cls, className, props);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes only when the content changed, so that an unchanged resource rebuilds nothing.
void WriteFile(const std::string& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            if (s.str() == text) return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw Exception("cannot write " + path);
}

// The names of every component of a resource's tree.
void ComponentNames(const TResObject& o, std::set<std::string>& names) {
    for (const TResObject& child : o.Children) {
        names.insert(child.Name);
        ComponentNames(child, names);
    }
}

// The file name without its folder and extension ("editorbase/EditorFormBase.form": EditorFormBase).
std::string Stem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: formgen <resource> <shown name> <header> <source> [--base-members A,B]"
                     " [--inherits <base resource> <base shown name>] [--base-form]\n";
        return 2;
    }
    try {
        Generator g;
        g.Shown = argv[2];
        std::string basePath, baseShown;
        bool baseForm = false;
        for (int i = 5; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--base-members" && i + 1 < argc) {
                std::stringstream names(argv[++i]);
                for (std::string name; std::getline(names, name, ',');)
                    if (!name.empty()) g.BaseMembers.insert(name);
            } else if (option == "--inherits" && i + 2 < argc) {
                basePath = argv[++i];
                baseShown = argv[++i];
            } else if (option == "--base-form") {
                baseForm = true;
            } else {
                throw Exception("unknown option " + option);
            }
        }
        const std::string text = ReadFile(argv[1]);
        TResObject root = ParseFormResource(text, g.Shown);
        std::string baseClass;
        std::set<std::string> inherited;
        if (!basePath.empty()) {
            const TResObject base = ParseFormResource(ReadFile(basePath), baseShown);
            baseClass = base.ClassName;
            ComponentNames(base, inherited);
            for (const TResObject& placed : base.Placed) inherited.insert(placed.Name);
            root = InheritFormResource(base, root, g.Shown);
        }
        if (!root.Placed.empty() && !baseForm)
            throw Exception(g.Shown + ":" + std::to_string(root.Placed.front().Line) +
                            ": only a base form declares placed components");
        for (const TResObject& placed : root.Placed) {
            const TClassInfo* cls = FindClass(placed.ClassName);
            if (!cls || !cls->Create)
                throw Exception(g.Shown + ":" + std::to_string(placed.Line) + ": " + placed.ClassName +
                                ": unknown class");
        }
        g.Root(root);
        for (const std::string& name : g.BaseMembers) {
            bool found = false;
            for (const auto& [member, cls] : g.Members) found = found || member == name;
            if (!found) throw Exception(g.Shown + ": base member " + name + " is no component of the resource");
        }

        const std::string form = root.ClassName;
        const std::string header = std::string(argv[3]);
        const std::string headerName = header.substr(header.find_last_of('/') + 1);
        auto own = [&](const std::string& name) { return !g.BaseMembers.count(name) && !inherited.count(name); };

        std::ostringstream h;
        h << "// Generated from " << g.Shown << " by the build (tools/formgen): do not edit.\n"
          << "#pragma once\n\n#include \"FormLoader.h\"\n#include \"Gui.h\"\n";
        if (!baseClass.empty()) h << "#include \"" << Stem(basePath) << ".form.h\"\n";
        h << "\nextern const TFormResource " << form << "Resource;\n\n"
          << "// The components of " << form << "'s resource, each the form's member of its name";
        if (!baseClass.empty()) h << " (those it inherits: " << baseClass << "Components)";
        h << ".\nclass " << form << "Components {\npublic:\n";
        for (const auto& [name, cls] : g.Members)
            if (own(name)) h << "    " << cls << "* " << name << " = nullptr;\n";
        if (!root.Placed.empty()) h << "    // Placed by each form that inherits this one.\n";
        for (const TResObject& placed : root.Placed)
            h << "    " << placed.ClassName << "* " << placed.Name << " = nullptr;\n";
        if (baseForm) {
            // A base form is loaded only as a part of the forms that inherit it.
            h << "};\n";
        } else {
            h << "\nprotected:\n"
              << "    // Loads the resource into form: its components into these members, its events bound to\n"
              << "    // the form's handlers of the names the resource gives.\n"
              << "    template <class F>\n    static void LoadResource(F* form) {\n        TFormBindings b;\n";
            for (const auto& [name, cls] : g.Members) {
                h << "        b.Member(\"" << name << "\", form->";
                if (inherited.count(name))
                    h << baseClass << "Components::";
                else if (own(name))
                    h << form << "Components::";
                h << name << ");\n";
            }
            for (const std::string& handler : g.Handlers)
                h << "        b.Handler(\"" << handler << "\", form, &F::" << handler << ");\n";
            h << "        LoadFormResource(form, " << form << "Resource, b);\n    }\n};\n";
        }

        std::ostringstream c;
        c << "// Generated from " << g.Shown << " by the build (tools/formgen): do not edit.\n"
          << "#include \"" << headerName << "\"\n\nnamespace {\nconst char Text[] = {";
        for (size_t i = 0; i < text.size(); ++i) {
            if (i % 24 == 0) c << "\n   ";
            c << ' ' << static_cast<int>(static_cast<signed char>(text[i])) << ',';
        }
        c << "\n    0};\n}  // namespace\n\n"
          << "const TFormResource " << form << "Resource{\"" << g.Shown << "\", Text"
          << (baseClass.empty() ? std::string() : ", &" + baseClass + "Resource") << "};\n";
        if (!baseForm)
            c << "\nnamespace {\n[[maybe_unused]] const bool Registered = RegisterFormResource(&" << form
              << "Resource);\n}\n";

        WriteFile(argv[3], h.str());
        WriteFile(argv[4], c.str());
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
