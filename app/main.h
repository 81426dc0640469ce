#pragma once

// The program entry proper: the exit code of the process.
int qMain(int argc, char** argv);
// Registers the database's retranslation and collects the language folders beside the program
void initTranslation();
