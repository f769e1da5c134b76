#pragma once

// The pictures and agreement texts of the assistant's pages (":/setup/..."),
// compiled into its library. A static library's resources reach the program
// only when something asks for them, so the program start and the tests
// call this once before the pages are built.
void initSetupRessourcen();
