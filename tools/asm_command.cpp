// qtool asm: scenario source to a scenario file.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/script/catalogue.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_key_option.h"

namespace q::tool {
namespace {

constexpr OptionDef kOwnOptions[] = {
    {"-o", 1, "SEEN0000.TXT", "the scenario file to write (required)"},
    {"--commands", 0, "", "list every command with its opcode and operands, and exit"},
    {"--reference", 0, "", "print the command tables of docs/scenario_language.md (Markdown), and exit"},
    {"--labels", 1, "FILE", "also write each label and its offset, one 'LABEL OFFSET' a line (for quelon34 --start)"},
};
constexpr auto kOptions = joined_options(kKeyOptions, kOwnOptions);
// The operand count may be zero because --commands and --reference need no source; run_asm itself
// asks for SOURCE once those two are dealt with.
constexpr CommandDef kCommand{
    "qtool asm -o SEEN0000.TXT SOURCE",
    "Assembles scenario source (UTF-8, see docs/scenario_language.md) into a\n"
    "scenario file. Message texts and speaker names are scrambled with the text\n"
    "key: the built-in one, or the game's (--game reads DIR/QUELON34.KEY when it\n"
    "exists). Errors are given as FILE:LINE:COLUMN: message. `qtool asm --commands`\n"
    "lists every command with its opcode and operands.\n",
    kOptions, 0, 1};


// Walks the catalogue in its own order, so a command added there shows up here with no change to
// this function.
void list_commands() {
    std::printf("# Every command: opcode, name and operands as written in source, what it does.\n"
                "# \"(operands only)\": this engine reads the command's operands and goes on,\n"
                "# but does not yet do what the command does; scenarios using it still run.\n");
    for (const CommandInfo& c : kCatalogue) {
        std::string line = c.mnemonic;
        // A space goes before the first operand and a comma before each later one, so operands A
        // and B after a mnemonic M give "M A, B".
        for (int i = 0; i < c.operand_count; ++i)
            line += std::string(i ? ", " : " ") + operand_form(c.operands[size_t(i)]).spelling;
        std::printf("0x%04X  %-60s %s%s\n", c.opcode, line.c_str(), c.name, c.live ? "" : " (operands only)");
    }
}

// The groups of the command tables, in the order the reference gives them.
struct GroupTitle {
    CommandGroup group;
    const char* title;
};
// print_reference walks this table and picks the matching commands for each row, so a group
// without a row here would have its commands left out of the reference. The order of the rows is
// the order of the printed sections.
constexpr GroupTitle kGroupTitles[] = {
    {CommandGroup::Text, "Text and the message window"},
    {CommandGroup::Variables, "Variables"},
    {CommandGroup::Flow, "Flow, waits, the mouse and choices"},
    {CommandGroup::Scenario, "Scenarios"},
    {CommandGroup::Graphics, "Pictures, transitions, snow and frame animation"},
    {CommandGroup::Motion, "Motion and 3D"},
    {CommandGroup::Sound, "Sound"},
    {CommandGroup::Save, "Save and load"},
    {CommandGroup::Movie, "Movies"},
    {CommandGroup::Fields, "Text-input fields"},
    {CommandGroup::System, "System switches"},
    {CommandGroup::Disc, "Discs"},
};

// The command tables of the language reference, one per group, from the
// catalogue: what the reference shows can only be what the assembler takes.
void print_reference() {
    std::printf("<!-- The tables below are printed by `qtool asm --reference`; a test checks\n"
                "     that they are what it prints. Change the command catalogue, not them. -->\n");
    // The whole catalogue is scanned once for each group, which keeps the commands of a group in
    // catalogue order even where groups are mixed in the catalogue.
    for (const GroupTitle& g : kGroupTitles) {
        std::printf("\n### %s\n\n| command and operands | opcode | what it does |\n|---|---|---|\n", g.title);
        for (const CommandInfo& c : kCatalogue) {
            if (c.group != g.group) continue;
            std::string line = c.mnemonic;
            for (int i = 0; i < c.operand_count; ++i)
                line += std::string(i ? ", " : " ") + operand_form(c.operands[size_t(i)]).spelling;
            std::string cell;
            // A bare '|' would end the Markdown table cell, even inside backquotes, so each one is
            // written as "\|". An operand form spelled A|B comes out as A\|B.
            for (char ch : line) cell += ch == '|' ? std::string("\\|") : std::string(1, ch);
            std::printf("| `%s` | 0x%04X | %s%s |\n", cell.c_str(), c.opcode, c.name,
                        c.live ? "" : " (operands only: not yet built)");
        }
    }
}

// The two listings return before anything is checked or read. After them the order is: arguments,
// keys, source, assembly, scenario file, label file. Each failure is reported and ends the run,
// with 2 for bad key options and 1 for a failed read, assembly or write.
int run_asm(const ParsedOptions& p) {
    if (p.has("--commands")) {
        list_commands();
        return 0;
    }
    if (p.has("--reference")) {
        print_reference();
        return 0;
    }
    if (p.operands.empty() || !p.has_text("-o")) return usage_failure("asm", kCommand, "needs SOURCE and -o SEEN0000.TXT");
    // The keys are settled before the source is read, because the assembler scrambles texts with
    // key.key as it goes.
    KeyOption key;
    if (Status st = read_key_options(p, key); !st) {
        log_line_for("asm", st.message());
        return 2;
    }
    const std::string& source = p.operands[0];
    const std::string& output = p.values("-o")[0];
    std::vector<uint8_t> text;
    if (Status read = read_game_file(source, text); !read) {
        log_line_for("asm", read.message());
        return 1;
    }
    // The view only points into text, so text has to stay alive and unchanged during the call. The
    // source path goes along for the FILE part of the error messages.
    AsmResult r = assemble_scenario(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                    source, AsmOptions{key.key});
    // All the errors found are printed, not just the first. Nothing has been written by then, so a
    // scenario file from an earlier run stays as it was.
    if (!r.errors.empty()) {
        for (const std::string& e : r.errors) log_text(e);
        return 1;
    }
    if (Status written = write_file_atomic(output, r.bytes.data(), r.bytes.size()); !written) {
        log_line_for("asm", output + ": " + written.message());
        return 1;
    }
    // The labels come last, so a failure to write them returns 1 with the new scenario file
    // already in place.
    if (p.has_text("--labels")) {
        // File names only: the file goes into installed games, which name no build folder.
        auto base = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
        // With no '/' in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
        // name is kept. "0/TXT/SEEN0001.TXT" becomes "SEEN0001.TXT".
        std::string lines = "# the labels of " + base(source) + " and their offsets in " + base(output) + "\n";
        for (const auto& [label, offset] : r.labels) lines += label + " " + std::to_string(offset) + "\n";
        const std::string& file = p.values("--labels")[0];
        if (Status written = write_file_atomic(file, reinterpret_cast<const uint8_t*>(lines.data()), lines.size());
            !written) {
            log_line_for("asm", file + ": " + written.message());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int cmd_asm(int argc, char** argv) { return run_command("asm", kCommand, argc, argv, run_asm); }

}  // namespace q::tool
