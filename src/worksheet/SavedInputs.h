// The saved-inputs file: the entry texts of the last computation whose
// entries passed every check, each followed by one blank, with no line break.
// It is written, replaced and deleted, and looked at on start; never parsed.
#pragma once

#include "app/Settings.h"

#include <array>
#include <string>

namespace torquel {

using TemplateEntryTexts = std::array<std::string, kTemplateRowCount>;

// The file's text: the eight texts, each followed by one blank.
std::string SavedInputsText(const TemplateEntryTexts& texts);

// Deletes any earlier file, creates it anew and writes the eight texts, each
// write and the close checked. Raises IoError on failure.
void WriteSavedInputs(const std::string& path, const TemplateEntryTexts& texts);

// Opens an existing file for reading and closes it, reading nothing; a
// missing file is no error. Raises IoError when it cannot be opened or closed.
void LookAtSavedInputs(const std::string& path);

// The folder of a Windows program file, where a portable copy keeps the
// file, by the extension-mark rule: the text before the last backslash that
// precedes the first ".exe" (any case), or the empty text when there is no
// such mark or no backslash before it.
std::string ExeDirectoryFromPath(const std::string& programPath);

// Joins the program folder and the file name.
std::string SavedInputsPath(const std::string& folder, const std::string& fileName);

} // namespace torquel
