// What torquel-cli says about itself: each command's usage line and help,
// the parts they share, and the version's copying notice. One home each.
#pragma once

namespace torquel {

// Usage lines: the six-entry form and each research command.
extern const char* const kSixEntryUsage;
extern const char* const kCompareUsage;
extern const char* const kBatchUsage;
extern const char* const kChainUsage;
extern const char* const kShowUsage;

// Help: the six-entry form, each command, and what the research commands
// share (SEM outputs; options, numbers, exit status).
extern const char* const kSixEntryHelp;
extern const char* const kCompareHelp;
extern const char* const kBatchHelp;
extern const char* const kChainHelp;
extern const char* const kShowHelp;
extern const char* const kOutputHelp;
extern const char* const kResearchHelp;

extern const char* const kCopying;

} // namespace torquel
