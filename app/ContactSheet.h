#pragma once
// Contact sheets: every frame of every sprite sheet of the resource tree drawn through the
// engine onto one PNG page per sheet (named after the sheet), plus a page of the bitmap fonts
// and character maps (page "fonts") and a page of the skeletal animations posed at a few times
// (page "animations"). For looking at the generated art as a player would see it.
#include <string>
#include <vector>

namespace contact {

// Sheet plists (paths relative to their resource root, e.g. "ui/cards.plist") found under
// the resource roots of FileUtils, sorted.
std::vector<std::string> findSheetPlists();

// Renders the pages into outDir with the offscreen backend; the director is recreated for
// each page and destroyed at the end. Returns 0 when every page was written, 1 otherwise.
int renderContactSheets(const std::string& outDir);

}  // namespace contact
