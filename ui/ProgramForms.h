#pragma once
// The program's five windows as one set, made and destroyed together, so
// the entry point, the tests and the benchmarks all open the same program.

// Makes them in Application, the main window first: it is the one Run shows.
void CreateProgramForms();
// Destroys them and forgets them, so that no pointer outlives its window.
void DestroyProgramForms();
