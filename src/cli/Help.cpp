#include "cli/Help.h"

namespace torquel {

const char* const kSixEntryUsage =
    "Usage: torquel-cli [--notes TEXT] [--crlf] [--] SB_MORE CHI_MORE DF_MORE SB_LESS CHI_LESS "
    "DF_LESS\n";

const char* const kCompareUsage =
    "Usage: torquel-cli compare MORE LESS [--c10 X] [--loglikelihood] [--same-data]\n"
    "                           [--format text|csv|json|report] [--digits N]\n";

const char* const kBatchUsage =
    "Usage: torquel-cli batch FILE [--chain] [--same-data] [--format csv|json] [--digits N]\n";

const char* const kChainUsage =
    "Usage: torquel-cli chain [NAME=]OUTPUT [NAME=]OUTPUT... [--against MORE=LESS]...\n"
    "                         [--loglikelihood] [--same-data] [--cfi-limit X]\n"
    "                         [--rmsea-limit X] [--srmr-limit X] [--level NAME=KIND]...\n"
    "                         [--format text|csv|json|report|markdown|html|latex]\n"
    "                         [--digits N]\n";

const char* const kShowUsage = "Usage: torquel-cli show OUTPUT... [--format text|json]\n";

const char* const kSixEntryHelp =
    "Computes the Satorra-Bentler scaled difference chi-square test of two nested models and\n"
    "prints the report, as the results window shows it.\n"
    "\n"
    "Arguments, each an entry text taken as it stands:\n"
    "  SB_MORE   Satorra-Bentler chi square for the MORE constrained model\n"
    "  CHI_MORE  Normal chi square for the MORE constrained model\n"
    "  DF_MORE   Degrees of freedom for the MORE constrained model\n"
    "  SB_LESS   Satorra-Bentler chi square for the LESS constrained model\n"
    "  CHI_LESS  Normal chi square for the LESS constrained model\n"
    "  DF_LESS   Degrees of freedom for the LESS constrained model\n"
    "Entries that begin with '-' go after '--'.\n"
    "\n"
    "Options:\n"
    "  --notes TEXT  the user's notes (split into lines at line breaks)\n"
    "  --crlf        end lines with CR LF, as a saved results file does\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "Exit status: 0 report printed, 1 run-time error, 2 entry rejected or bad usage.\n"
    "\n"
    "\n";

const char* const kCompareHelp =
    "compare: one comparison, each model in any of these forms (FORM=a,b,c):\n"
    "  sb=SB,CHI,DF    scaled chi square, normal chi square, df\n"
    "  sbc=SB,C,DF     scaled chi square, its scaling correction factor, df\n"
    "  chic=CHI,C,DF   normal chi square, its scaling correction factor, df\n"
    "  ll=LL,C,P       log-likelihood, its scaling correction factor, free parameters\n"
    "  out=FILE        read from an SEM program's output (FILE#N: its N-th output;\n"
    "                  -: standard input); NAME=out=FILE names its model\n"
    "  Example: torquel-cli compare ll=-2606,1.450,39 ll=-2583,1.546,47\n"
    "           torquel-cli compare out=metric.out out=configural.out\n"
    "  --loglikelihood (with out=) the log-likelihood form, not the chi square\n"
    "  --c10 X         the less constrained model's factor at the more constrained\n"
    "                  model's estimates: adds the strictly positive test (X: the\n"
    "                  factor, or out=FILE, the M10 run's output)\n"
    "  --same-data     (with out=) the data files differ in name only\n"
    "  --format        text (default), csv, json, or report: for a person, the test\n"
    "                  as lavTestLRT prints it, the digits' range in words, what\n"
    "                  was read\n";

const char* const kBatchHelp =
    "batch: many comparisons from a CSV file (FILE - reads standard input) whose\n"
    "first line names the columns: label, sb0, chi0, c0, df0, ll0, p0 for the more\n"
    "constrained model, the same ending in 1 for the less constrained one, and c10.\n"
    "Each model gives two of sb, chi and c with df, or ll, c and p, or names its\n"
    "SEM output in out0 or out1 (a path from the batch file's folder, FILE#N);\n"
    "c10out names the M10 run's output.\n"
    "  --chain         the file lists models (label, sb, chi, c, df, ll, p, out); they are\n"
    "                  sorted from the least constrained and each compared with the\n"
    "                  one before it (metric vs configural, scalar vs metric, ...);\n"
    "                  a chain column groups them into chains of their own\n"
    "  --format        csv (default; '.' decimals) or json\n";

const char* const kChainHelp =
    "chain: the models of an invariance chain from their SEM outputs (OUTPUT is a\n"
    "file, out=FILE, FILE#N for the N-th output of a file that holds several, or -\n"
    "for standard input), sorted from the least constrained (the smallest df) and\n"
    "each compared with the one before it (metric vs configural, scalar vs metric).\n"
    "NAME=OUTPUT names a model; otherwise it is named by its file's name without\n"
    "folder and extension. Each step gives the changes in the fit indices that both\n"
    "outputs print (more constrained minus less), each with its range.\n"
    "  Example: torquel-cli chain configural.out metric.out scalar.out\n"
    "  --against MORE=LESS  test MORE against LESS, not the model before it (a\n"
    "                  partial scalar model against metric)\n"
    "  --loglikelihood the log-likelihood form (H0 value, its factor, free\n"
    "                  parameters) where the outputs print the chi square too\n"
    "  --same-data     the data files differ in name only\n"
    "  --cfi-limit X, --rmsea-limit X, --srmr-limit X  the limits a change is\n"
    "                  held against in the report (-0.010: Cheung & Rensvold,\n"
    "                  2002; 0.015, and for SRMR 0.030 for loadings, 0.010 for\n"
    "                  intercepts: Chen, 2007, p. 501)\n"
    "  --level NAME=loadings, --level NAME=intercepts  what the step that tests\n"
    "                  NAME constrains, where its name does not say (residuals\n"
    "                  and thresholds count as intercepts): it chooses SRMR's limit\n"
    "  --format        text (default), json (each step with its fit_changes), or\n"
    "                  the invariance table: csv (a row per model and per step),\n"
    "                  the paper's APA table (a row per model with its step and\n"
    "                  decision) as markdown (pandoc makes a DOCX of it), html\n"
    "                  (what Copy Table puts on the clipboard) or latex\n"
    "                  (booktabs), or report (for a person: the paper's table,\n"
    "                  every model and step in full, each comparison)\n";

const char* const kShowHelp =
    "show: what torquel-cli reads from each output, without comparing: program and\n"
    "version, estimator, observations and groups, data file, and every number with\n"
    "the line it came from, and which test the output can take; the fit indices\n"
    "it prints (CFI, TLI, RMSEA with its interval and p-value, SRMR, AIC, BIC),\n"
    "each in every variant printed: standard, scaled, robust.\n"
    "  --format        text (default) or json\n";

const char* const kOutputHelp =
    "\nSEM outputs (compare out=FILE, chain, show, batch's out columns):\n"
    "  Mplus .out files (versions 6 to 9), lavaan summary() or print() text (0.5 on,\n"
    "  also knitted, in Markdown or an R console's transcript) and Stata logs of\n"
    "  sem (text or SMCL; estat gof's values where printed). MLR, MLM, WLSM and\n"
    "  Stata's ML with vce(sbentler) get the scaled difference test, ML and MLF the\n"
    "  ordinary one; MLMV, WLSMV and ULSMV only through a printed DIFFTEST result;\n"
    "  mean-and-variance adjusted tests, Stata's other methods, imputed data sets,\n"
    "  Monte Carlo summaries, runs that did not end normally and outputs cut off\n"
    "  are refused with the reason, and so are mixtures with different latent\n"
    "  classes (no chi-square test applies: the program's TECH11 and TECH14 do).\n"
    "  An Mplus run of MODEL = CONFIGURAL METRIC SCALAR gives each of its models\n"
    "  (FILE#1, FILE#2, ..., named by the run); its own tests check the computed\n"
    "  ones, and under WLSMV they are the test.\n"
    "  A saturated model (0 df) may be the less constrained one. Two outputs must\n"
    "  come from one program and estimator, the same observations, groups and\n"
    "  data file (--same-data: files of one data set under two names).\n"
    "  Numbers keep the precision of their printed digits: the outcome gives\n"
    "  scaled_difference_low/high and p_low/high over every value that prints the\n"
    "  same, and says in its note when the digits do not decide the result.\n";

const char* const kResearchHelp =
    "\ncompare, batch and chain:\n"
    "  --digits N      significant digits of the numbers written, 1 to 17: 15 by\n"
    "                  default; 17 writes the shortest text that reads back the same\n"
    "Each comparison gives c0, c1, cd (and cd10), the chi-square difference, the\n"
    "scaled difference, its df and probability p, the unscaled test's p_unscaled,\n"
    "and a status: ok, negative statistic (no test possible), or error with the\n"
    "row and the reason (a cd that is zero up to rounding is an error); then\n"
    "scaled_difference_low/high and p_low/high (the range over every value that\n"
    "prints the same as the numbers given), a note and, for outputs, what was read.\n"
    "Numbers: an optional sign, digits with an optional point, an optional\n"
    "exponent (1e-3). Probabilities are computed to double precision and written\n"
    "with at most the 13 significant digits their accuracy stands behind (fewer\n"
    "when --digits asks for fewer; --digits 17 too writes 13).\n"
    "Exit status of compare, batch and chain: 0 every row computed, 1 some row\n"
    "failed, 2 bad usage or an unreadable file; of show: 0 every output read, 2\n"
    "one could not be. In every mode, an output that cannot be written gives exit\n"
    "status 1 and the system's reason.\n";

const char* const kCopying =
    "Copyright 2026 The Torquel developers.\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

} // namespace torquel
