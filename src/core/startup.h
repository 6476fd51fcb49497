#pragma once
// The start-up sequence. Main runs it, shows the main window and keeps the program going until
// the main window closes; it then says whether to quit or to run again.

namespace vitalora {

enum class MainOutcome { Quit, Restart };

MainOutcome Main();

// Asks the running Main to start over once the main window has closed.
void requestRestart();

// The loop of main(): runs Main until it says quit; returns the process exit code. endProgram
// anywhere below ends the loop with its code.
int runProgram();

}  // namespace vitalora
