/*
 * Discards both kinds of message and returns at once, without waiting for input.
 */
#include "fuzz/SilentPrompter.h"

namespace tv {

void SilentPrompter::Tell(const std::string&) {}

void SilentPrompter::TellAboutFile(const std::string&, const FileProblem&) {}

bool SilentPrompter::AskYesNo(const std::string&) { return false; }

}  // namespace tv
