// qtool subcommands. Each takes the arguments after its own name
// (argv[0] is the subcommand) and returns the process exit status.
#pragma once

namespace q::tool {

int cmd_dat(int argc, char** argv);       // build / dump QUELON34.DAT
int cmd_register(int argc, char** argv);  // write the installer's registry entries
int cmd_package(int argc, char** argv);   // build / dump update packages
int cmd_asm(int argc, char** argv);       // scenario source -> SEEN%04d.TXT
int cmd_disasm(int argc, char** argv);    // SEEN%04d.TXT -> scenario source
int cmd_textkey(int argc, char** argv);   // detect a game's text key
int cmd_keys(int argc, char** argv);      // detect a game's sound key tables and text key
int cmd_mcg(int argc, char** argv);       // encode / decode MCG pictures
int cmd_mask(int argc, char** argv);      // make masks
int cmd_sysimage(int argc, char** argv);  // build the system image from parts
int cmd_glyph(int argc, char** argv);     // rasterise text with the message font
int cmd_new(int argc, char** argv);       // write a minimal new game
int cmd_build(int argc, char** argv);     // build a game's sources into an install tree
int cmd_save(int argc, char** argv);      // dump and check slot save files
int cmd_cursor(int argc, char** argv);    // animated cursor files from PNG frames
int cmd_sound(int argc, char** argv);     // scramble / unscramble sound files
int cmd_lint(int argc, char** argv);      // check a game's sources
int cmd_test(int argc, char** argv);      // run a game's test cases headless

}  // namespace q::tool
