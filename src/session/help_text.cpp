// The text of --help: the system's own list of switches first, as it has always read, then what
// a user of the command line needs to get going without the manual.

#include "core/job_model.h"
#include "session/command_line.h"

namespace dorvalin {

namespace {

// One line per action, in list order.
const char* const kActionLines[kActionCount] = {
    "copies new files and updates changed ones from source to target",
    "updates files that exist in both; never creates files",
    "Publish, then copies what only the target holds back into the source",
    "Publish, then moves what only the target holds to the trash (a mirror)",
    "copies files; an existing different target gets name(1).ext",
    "copies files; an existing target goes to the trash first",
    "moves files; a file already in the target identically goes to the trash",
    "moves files, replacing an older target (a newer one is reported)",
    "renames the source file to the target name",
    "moves the listed files and folders of source (and target) to the trash",
};

std::string SwitchList() {
  std::string text;
  for (int i = 0; i < kActionCount; ++i) text += std::string("--") + ActionName(i) + "\n";
  return text +
         "--All - Process all selected pairs\n"
         "--RunAll - Process all pairs\n"
         "--PreviewAll - Preview all selected pairs\n"
         "--CompareAll - Process files already updated\n"
         "--Hide - Do not show the program's window when it is running.\n"
         "--Newer - Do not update if the target file is newer than source file\n"
         "--NoDateCheck - Update all files, even if the target file is newer\n"
         "--ReadOnly - Allow update/delete Read-Only files\n"
         "--NoReadOnly - Refuse to update or delete Read-Only files\n"
         "--Run - Run the pair given on the command line once, then end\n"
         "--Preview - Preview the pair given on the command line once, then end\n"
         "--Verbose - Print every report line on standard output\n"
         "--Progress - Show a progress line on standard error (on a terminal it shows by itself\n"
         "    unless --Verbose is given)\n"
         "--Allow-Deletions - Let this run move most of a folder's files to the trash\n"
         "--Undo - Take the last run back (with --Preview: show what that would do)\n"
         "--Help - Print this text\n"
         "--Version - Print the program's version\n";
}

std::string ActionList() {
  std::string text = "Actions:\n";
  for (int i = 0; i < kActionCount; ++i) {
    std::string name = ActionName(i);
    name.resize(14, ' ');
    text += "  " + name + kActionLines[i] + "\n";
  }
  return text;
}

}  // namespace

std::string HelpText(const std::string& program) {
  return program + " [Source] [parameters]\nDorvalin - Command Line Parameters\n\n" +
         SwitchList() +
         "\nUsage: " + program + " [SOURCE [TARGET [EXCLUDE]]] [SWITCHES]\n"
         "SOURCE is a folder, a folder with a file pattern, a file, or (without TARGET) a\n"
         "stored pair's number or description; TARGET must exist; EXCLUDE is a list of\n"
         "patterns separated by \";\".\n"
         "Switches are whole words, in any letter case; \"--\" ends them.\n\n" +
         ActionList() +
         "\nExit status:\n"
         "  0  nothing failed\n"
         "  1  the run wrote an error, failure or refusal line, was stopped, could not\n"
         "     write its log, or another run was in progress\n"
         "  2  the command line cannot be used (nothing runs, nothing is written)\n"
         "\nFiles:\n"
         "  ~/.config/Dorvalin/Dorvalin.conf       the pair list and settings ($XDG_CONFIG_HOME)\n"
         "  ~/.local/state/Dorvalin/Dorvalin.log   the log of the last run ($XDG_STATE_HOME);\n"
         "                                         earlier runs' logs are Dorvalin.log.1, .2, ...\n"
         "\nExamples:\n"
         "  " + program + " ~/Photos/ /media/backup/Photos/ --publish --preview --hide\n"
         "      lists what a Publish would do, and changes nothing\n"
         "  0 3 * * *  /usr/local/bin/dorvalin ~/Photos/ /media/backup/Photos/ --publish --run --hide >/dev/null\n"
         "      a crontab line (crontab -e): the full path, since cron's PATH is short\n"
         "  " + program + " --all --hide\n"
         "      runs every ticked pair of the stored list, each with its own action";
}

}  // namespace dorvalin
