/*
 * Builds argv's pointer form over the strings that the object owns.
 */
#include "shared/program_arguments.h"

void ProgramArguments::Point() {
    // The strings must be complete by now: adding one later could move them and leave these
    // pointers dangling.
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}
