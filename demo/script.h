// The demo's scripted tour (`pxdemo --script OUTDIR`): on the headless
// backend it works the program through its own menu and the graph's
// buttons with injected mouse input, on the virtual clock, and saves a
// picture of the main window after each step.
#pragma once

#include <string>

#include <w16.h>
#include <w16/bwcc.h>
#include <w16/headless.h>

// TRUE when the command line asks for the tour; outDir gets its folder.
bool DemoScriptRequested(LPCSTR cmdLine, std::string* outDir);
// Before the program starts: checks the backend, makes the folder, and
// logs (instead of showing) the message boxes of the start-up.
BOOL PrepareDemoScript(const char* outDir);
// After the main window exists: runs the tour, which ends with File ▸ Exit.
// Returns the number of failed checks.
int RunDemoScript(HWND hWndMain, HWND hWndGraph);
// After the message loop: restores the hooks the tour set.
void FinishDemoScript();
