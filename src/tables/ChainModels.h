// The models of a chain as a person names them (on the command line, and
// for the windows and the page to come): NAME=out=FILE and out=FILE#N for
// one output, NAME=FILE or FILE for every output of a file, each named by
// its operand or its file (two that would share a name told apart by their
// paths), and the references MORE=LESS that test a model against another
// than the one before it.
#pragma once

#include "comparing/Chain.h"
#include "outputs/OutputFiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torquel {

// An output named as a model or an operand: out=FILE, out=FILE#N, out=-,
// each perhaps after NAME=; none for another argument.
std::optional<OutputName> OutputArgument(std::string_view argument);

// The name NAME=out=FILE gives its model, or none.
std::optional<std::string> ModelNameArgument(std::string_view argument);

// Some operand names an output (out=...).
bool NamesOutput(const std::vector<std::string>& operands);

// A model of compare: typed (named by its argument where outputs are
// compared too), or read from its output; a Refusal as OutputFiles::Find.
Model ModelOfOperand(const std::string& operand, bool outputs, OutputFiles& files);

// Standard input (out=-) gives one model at most; a Refusal otherwise.
void CheckOneStandardInput(const std::vector<std::string>& operands);

// Every output an operand list names: a file named without #N gives each of
// its outputs ("report.md#2" where it holds several), FILE#N the one. A
// Refusal says why a file gives none.
std::vector<std::pair<OutputName, FoundOutput>>
EveryOutput(const std::vector<std::string>& operands, OutputFiles& files);

// The chain's models, each named by its operand or its file; a Refusal for
// one name given to two models.
std::vector<ChainEntry> ChainEntries(const std::vector<std::string>& operands, OutputFiles& files);

// MORE=LESS, each naming two models of the chain: MORE is tested against
// LESS; a Refusal names what is no model of it.
void SetReferences(std::vector<ChainEntry>& entries, const std::vector<std::string>& against);

} // namespace torquel
