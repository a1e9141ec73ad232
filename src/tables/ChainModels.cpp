#include "tables/ChainModels.h"

#include "runtime/Characters.h"
#include "runtime/TextFile.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <filesystem>

namespace torquel {

namespace {

// An argument that names its model, NAME=out=FILE: the name, and the rest
// (out=FILE); any other argument as it stands, without a name.
struct NamedArgument {
    std::optional<std::string> name;
    std::string_view rest;
};

NamedArgument SplitName(std::string_view argument) {
    const std::size_t named = argument.find("=out=");
    if (named == std::string_view::npos || named == 0 ||
        argument.substr(0, named).find('=') != std::string_view::npos) {
        return {std::nullopt, argument};
    }
    return {std::string(argument.substr(0, named)), argument.substr(named + 1)};
}

// A chain's operand: NAME=FILE names its model; FILE alone (or a path that
// holds '=' and names a file) takes its name from the file.
struct NamedOperand {
    std::string name; // empty: named by its file
    std::string file;
};

NamedOperand NamedOperandOf(const std::string& operand) {
    if (const std::optional<std::string> name = ModelNameArgument(operand)) {
        return {*name, operand.substr(name->size() + 1)};
    }
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos || equals == 0 || OutputArgument(operand) ||
        std::filesystem::exists(PathOfUtf8(operand))) {
        return {"", operand};
    }
    return {operand.substr(0, equals), operand.substr(equals + 1)};
}

} // namespace

// An output named as a model or an operand: out=FILE, out=FILE#N, out=-,
// each perhaps after NAME=.
std::optional<OutputName> OutputArgument(std::string_view argument) {
    const std::string_view rest = SplitName(argument).rest;
    if (rest.size() < 4 || AsciiLower(rest.substr(0, 4)) != "out=") {
        return std::nullopt;
    }
    return ParseOutputName(rest.substr(4));
}

// The name NAME=out=FILE gives its model, or none.
std::optional<std::string> ModelNameArgument(std::string_view argument) {
    return OutputArgument(argument) ? SplitName(argument).name : std::nullopt;
}

// Every output an operand list names, for show and chain: a file named
// without #N gives each of its outputs ("report.md#2" where it holds
// several), FILE#N the one.
std::vector<std::pair<OutputName, FoundOutput>>
EveryOutput(const std::vector<std::string>& operands, OutputFiles& files) {
    std::vector<std::pair<OutputName, FoundOutput>> found;
    for (const std::string& operand : operands) {
        const OutputName name = OutputArgument(operand).value_or(ParseOutputName(operand));
        if (name.index != 0) {
            found.emplace_back(name, files.Find(name));
            continue;
        }
        const std::vector<ModelOutput>& all = files.All(name);
        for (std::size_t i = 0; i < all.size(); ++i) {
            OutputName each = name;
            each.index = i + 1;
            each.shown = all.size() > 1 ? name.shown + "#" + std::to_string(i + 1) : name.shown;
            found.emplace_back(each, FoundOutput{&all[i], i + 1, all.size()});
        }
    }
    return found;
}

// The chain's models, each named by its operand or its file (a file's name
// that two models would share names them by their paths as given).
std::vector<ChainEntry> ChainEntries(const std::vector<std::string>& operands, OutputFiles& files) {
    std::vector<ChainEntry> entries;
    std::vector<std::string> shown;
    std::vector<bool> given; // named by the user
    for (const std::string& operand : operands) {
        const NamedOperand named = NamedOperandOf(operand);
        for (const auto& [name, found] : EveryOutput({named.file}, files)) {
            const std::string model =
                named.name.empty() ? ModelNameOf(name.path == "-" ? "standard input" : name.path,
                                                 *found.output, found.index, found.count)
                                   : (found.count > 1 && named.file.find('#') == std::string::npos
                                          ? named.name + "#" + std::to_string(found.index)
                                          : named.name);
            entries.push_back(
                {Model{model, std::to_string(entries.size() + 1), {}, found.output}, std::nullopt});
            shown.push_back(named.name.empty() ? name.shown : model);
            given.push_back(!named.name.empty());
        }
    }
    NameApart(entries, shown);
    // A name the user gave twice cannot say which model a table's row or a
    // reference means.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].model.name == entries[j].model.name && given[i]) {
                throw Refusal("the name " + Quoted(entries[i].model.name, kWholeText) +
                              " is given to two models (the " + std::to_string(i + 1) +
                              ". and the " + std::to_string(j + 1) +
                              ".): each needs a name of its own");
            }
        }
    }
    return entries;
}

// --against MORE=LESS: each names two models of the chain.
void SetReferences(std::vector<ChainEntry>& entries, const std::vector<std::string>& against) {
    const auto named = [&](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const ChainEntry& e) { return e.model.name == name; });
    };
    for (const std::string& pair : against) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            throw Refusal("--against takes MORE=LESS, two models' names, not " + Quoted(pair));
        }
        const std::string more = pair.substr(0, equals);
        const std::string less = pair.substr(equals + 1);
        for (const std::string& name : {more, less}) {
            if (named(name) == entries.end()) {
                std::string names;
                for (const ChainEntry& e : entries) {
                    names.append(names.empty() ? "" : ", ")
                        .append(Quoted(e.model.name, kWholeText));
                }
                throw Refusal("--against names " + Quoted(name, kWholeText) +
                              ", which is no model of the chain (" + names + ")");
            }
        }
        named(more)->against = less;
    }
}

bool NamesOutput(const std::vector<std::string>& operands) {
    return std::any_of(operands.begin(), operands.end(),
                       [](const std::string& a) { return OutputArgument(a).has_value(); });
}

// A model of compare: typed (named by its argument beside an output), or
// read from its output.
Model ModelOfOperand(const std::string& operand, bool outputs, OutputFiles& files) {
    const std::optional<OutputName> name = OutputArgument(operand);
    if (!name) {
        return Model{outputs ? operand : "", "", TypedNumbers(operand), nullptr};
    }
    return Model{
        ModelNameArgument(operand).value_or(name->shown), "", {}, files.Find(*name).output};
}

void CheckOneStandardInput(const std::vector<std::string>& operands) {
    const auto fromStandardInput = std::count_if(operands.begin(), operands.end(), [](auto& a) {
        const std::optional<OutputName> name = OutputArgument(a);
        return name && name->path == "-";
    });
    if (fromStandardInput > 1) {
        throw Refusal("standard input can give one model only");
    }
}

} // namespace torquel
