#include "cli/CommandLine.h"

#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <charconv>

namespace torquel {

namespace {

// An option that takes a value, --NAME VALUE or --NAME=VALUE.
bool IsValueOption(const std::string& arg, std::string_view name) {
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// The value of the option at args[i]; advances i past it.
std::string TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name) {
    if (args[i].size() > name.size()) {
        return args[i].substr(name.size() + 1);
    }
    if (i + 1 < args.size()) {
        return args[++i];
    }
    throw Refusal(std::string(name) + " needs a value");
}

OutputFormat FormatOf(const std::string& value, const CommandRules& rules) {
    std::string choices = rules.textAllowed ? "text" : "";
    if (rules.csvAllowed) {
        choices += choices.empty() ? "csv" : ", csv";
    }
    choices += rules.reportAllowed
                   ? (rules.markdownAllowed ? ", json, report, markdown, html or latex"
                                            : ", json or report")
                   : " or json";
    if (value == "markdown" && rules.markdownAllowed) {
        return OutputFormat::Markdown;
    }
    if (value == "html" && rules.markdownAllowed) {
        return OutputFormat::Html;
    }
    if (value == "latex" && rules.markdownAllowed) {
        return OutputFormat::Latex;
    }
    if (value == "text" && rules.textAllowed) {
        return OutputFormat::Text;
    }
    if (value == "report" && rules.reportAllowed) {
        return OutputFormat::Report;
    }
    if (value == "csv" && rules.csvAllowed) {
        return OutputFormat::Csv;
    }
    if (value == "json") {
        return OutputFormat::Json;
    }
    throw Refusal("unknown format " + Quoted(value) + ": choose " + choices);
}

int DigitsOf(const std::string& value) {
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 ||
        n > kShortestDigits) {
        throw Refusal("--digits takes a whole number from 1 to 17, not " + Quoted(value));
    }
    return n;
}

} // namespace

bool CommandLine::Has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::vector<std::string> CommandLine::Values(std::string_view option) const {
    std::vector<std::string> given;
    for (const auto& [name, value] : values) {
        if (name == option) {
            given.push_back(value);
        }
    }
    return given;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args, const CommandRules& rules) {
    CommandLine line;
    line.format = rules.format;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto flag = std::find(rules.flags.begin(), rules.flags.end(), arg);
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (flag != rules.flags.end()) {
            line.flags.push_back(*flag);
        } else if (rules.takesC10 && arg == "--c10" && i + 1 < args.size()) {
            line.c10.push_back(args[++i]);
        } else if (const auto valued = std::find_if(rules.valued.begin(), rules.valued.end(),
                                                    [&](auto v) { return IsValueOption(arg, v); });
                   valued != rules.valued.end()) {
            line.values.emplace_back(*valued, TakeValue(args, i, *valued));
        } else if (IsValueOption(arg, "--format")) {
            line.format = FormatOf(TakeValue(args, i, "--format"), rules);
        } else if (IsValueOption(arg, "--digits")) {
            line.digits = DigitsOf(TakeValue(args, i, "--digits"));
        } else if (arg.starts_with("--")) {
            throw Refusal("unknown option or missing value: " + ShownText(arg));
        } else {
            line.operands.push_back(arg);
        }
    }
    return line;
}

} // namespace torquel
