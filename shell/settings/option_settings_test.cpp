/*
 * Checks OptionSettings over the real option table: the order and sharing of entries, the default
 * profile keys, and how each kind of handler shows, stores and appends values. Edits go through
 * ScriptedEditors, which answers switch questions from a queue or runs the on_form and on_list
 * callbacks. It records what was shown, and a callback's return value stands for OK or Cancel.
 */
#include "shell/settings/option_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_editors.h"

namespace trg::shell {
namespace {

using Strings = std::vector<std::string>;
using trg::testing::ScriptedEditors;

// Reports the missing option text as a test failure, so a typo in a test names itself.
const OptionEntry& entry(const OptionSettings& settings, std::string_view option) {
  const OptionEntry* found = settings.find(option);
  EXPECT_NE(found, nullptr) << option;
  return *found;
}

// The program's entries, in the table's order, with the two groups that share a
// handler (the HTML prefix, six limits) and the three entries that have
// commands of their own instead of a line in the options dialog.
TEST(OptionTable, EntriesOfTheProgram) {
  // The expected option texts in table order; this is also the order the bulk read, write and
  // append follow.
  const Strings kOrder = {
      "-C[s]",      "-CALL",      "-COMMON",      "-CSSLST=x",
      "-CSSSRC=x",  "-D[..]",     "-DOT[x]",      "-DOT+",
      "-Ename",     "-F",         "-FILES",       "-FILESDIR",
      "-FORTRAN77", "-FORTRAN90", "-G[name]",     "-GML[x]",
      "-GML+",      "-HTML[x]",   "-HTMLHELP",    "-HTMLPREx",
      "-I[path]",   "-I8.3",      "-Jcharset",    "-L[L][+]",
      "-LIB[..]",   "-M",         "-N",           "-NOINTR",
      "-NOLIB",     "-NOREL",     "-NOWARN72",    "-Q[..]",
      "-R",         "-RATIONAL",  "-RTF[x]",      "-S[..]",
      "-TAGS[x]",   "-Tn",        "-USYSCMT",     "-VCG[x]",
      "-VCG+",      "-Wlevel",    "-Z[s]",        "-a",
      "-asmb[..]",  "-asmc[..]",  "-asme[..]",    "-b",
      "-c[s]",      "-charwarn",  "-cmdline",     "-daVinci[x]",
      "-daVinci+",  "-dirstat",   "-dn",          "-e[char]",
      "-f",         "-filetree",  "-font@file",   "-g[name]",
      "-ignoflow",  "-i[..]",     "-inctrace",    "-l[1]",
      "-lbpfile#",  "-lcpfile#",  "-lcpfunc#",    "-lfpfile#",
      "-llpfile#",  "-llpfunc#",  "-lopfile#",    "-m[name]",
      "-n[a]",      "-noundef",   "-ofile",       "-qn",
      "-tabwarn",   "-time",      "-touch",       "-u",
      "-vpath",     "-y",         "-z",           "-$",
      "-?",         "-??",        "manual_input", "external_view",
      "helpfiles",
  };
  OptionSettings settings;
  Strings order;
  for (const OptionEntry* e : settings.entries()) {
    SCOPED_TRACE(e->option_text);
    order.emplace_back(e->option_text);
    EXPECT_TRUE(e->applies_to(kLanguageFortran));
    // "-l[1]" starts with "-l" but ends with "]", so it is kept out of the limits group;
    // "-lbpfile#" is excluded because it owns the group's handler.
    const bool shares = e->option_text == "-HTMLPREx" ||
                        (e->option_text.starts_with("-l") && e->option_text.ends_with("#") &&
                         e->option_text != "-lbpfile#");
    EXPECT_EQ(e->own_handler(), !shares);
    if (shares) {
      const char* owner = e->option_text == "-HTMLPREx" ? "-HTML[x]" : "-lbpfile#";
      EXPECT_EQ(settings.owner(*e).option_text, owner);
      // Compares handler addresses: served entries must reach the very object of their owner, not
      // an equal copy.
      EXPECT_EQ(&settings.handler(*e), &settings.handler(entry(settings, owner)));
    } else {
      EXPECT_EQ(&settings.owner(*e), e);
    }
    const bool own_command = e->option_text == "manual_input" ||
                             e->option_text == "external_view" || e->option_text == "helpfiles";
    // The three command entries are the only ones not listed in the options dialog.
    EXPECT_EQ(e->listed, !own_command);
  }
  EXPECT_EQ(order, kOrder);
}

// Writing the defaults puts every entry's keys into section OPTIONS in table
// order: switches 0, texts empty, -Tn 8, -Wlevel 4, -dn 9999 with its switch off,
// -qn 19. Lists and unset limits have no keys.
TEST(OptionTable, DefaultKeys) {
  OptionSettings settings;
  Profile profile;
  settings.write(profile);
  // Keys follow the handlers, not the entries. For example, option_HTMLPRE sits with the HTML keys
  // before option_HTMLHELP, because "-HTML[x]" owns it. -Tn has no switch key, so only option_T=8
  // appears, while -dn writes both option__d=0 and option__d_n=9999.
  EXPECT_EQ(profile.text(),
            "[OPTIONS]\n"
            "option_C=0\noption_C_s=0\noption_CALL=0\noption_COMMON=0\noption_CSSLST=\n"
            "option_CSSSRC=\noption_DOT=0\noption_DOT_name=\noption_DOT_LOC=0\noption_F=0\n"
            "option_FILES=0\noption_FILESDIR=0\noption_FORTRAN77=0\noption_FORTRAN90=0\n"
            "option_G=0\noption_G_name=\noption_GML=0\noption_GML_name=\noption_GML_LOC=0\n"
            "option_HTML=0\noption_HTML_path=\noption_HTMLPRE=\noption_HTMLHELP=0\n"
            "option_I=0\noption_I8P3=0\noption_J=\noption_L=0\noption_L_L=0\noption_L_plus=0\n"
            "option_M=0\noption_N=0\noption_NOINTR=0\noption_NOLIB=0\noption_NOREL=0\n"
            "option_NOWARN72=0\noption_R=0\noption_RATIONAL=0\noption_RTF=0\noption_RTF_name=\n"
            "option_TAGS=0\noption_TAGS_name=\noption_T=8\noption_USYSCMT=0\noption_VCG=0\n"
            "option_VCG_name=\noption_VCG_LOC=0\noption_W=4\noption_Z=0\noption_Z_s=0\n"
            "option__a=0\noption__b=0\noption__c=0\noption__c_s=0\noption__charwarn=0\n"
            "option__cmdline=0\noption__daVinci=0\noption__daVinci_name=\n"
            "option__daVinci_LOC=0\noption__dirstat=0\noption__d=0\noption__d_n=9999\n"
            "option__e=0\noption__e_char=\noption__f=0\noption__filetree=0\noption__font=\n"
            "option__g=0\noption__g_name=\noption__ignoflow=0\noption__inctrace=0\n"
            "option__l=0\noption__l_1=0\noption__m=0\noption__m_name=\noption__n=0\n"
            "option__n_a=0\noption__noundef=0\noption__o_name=\noption__q_n=19\n"
            "option__tabwarn=0\noption__time=0\noption__touch=0\noption__u=0\n"
            "option__v_path=\noption__y=0\noption__z=0\noption__dollar=0\n"
            "option__question_mark=0\noption__double_question_mark=0\n"
            "option_external_sourceview=0\noption_sourceview_color=0\n"
            "option_sourceview_courier_font=0\noption_external_sourceview_devstudio=0\n"
            "option_external_sourceview_application=\n");
}

// A switch's box: the help text as a question, the current state as its text;
// Yes turns it on, No off, Cancel keeps it (and is no confirmed edit).
TEST(OptionEditing, SwitchBox) {
  struct Case {
    bool before;
    SwitchAnswer answer;
    const char* text;
    bool confirmed;
    Strings after;
  };
  // Each row gives the state set up first, the answer, the text expected under the question,
  // whether the edit counts as confirmed, and the arguments afterwards.
  const Case kCases[] = {
      {false, SwitchAnswer::yes, "Current selection is NO", true, {"-CALL"}},
      {false, SwitchAnswer::no, "Current selection is NO", true, {}},
      {false, SwitchAnswer::cancel, "Current selection is NO", false, {}},
      {true, SwitchAnswer::yes, "Current selection is YES", true, {"-CALL"}},
      {true, SwitchAnswer::no, "Current selection is YES", true, {}},
      {true, SwitchAnswer::cancel, "Current selection is YES", false, {"-CALL"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text + std::string(" / answer ") + std::to_string(static_cast<int>(c.answer)));
    OptionSettings settings;
    const OptionEntry& call = entry(settings, "-CALL");
    ScriptedEditors editors;
    // The state is set through a prior Yes edit, because the settings offer no direct setter.
    if (c.before) {
      editors.answers.push_back(SwitchAnswer::yes);
      ASSERT_TRUE(settings.edit(call, editors));
    }
    editors.answers.push_back(c.answer);
    EXPECT_EQ(settings.edit(call, editors), c.confirmed);
    // The question is the entry's help text with an upper-case first letter and a question mark.
    EXPECT_EQ(editors.questions.back().first, "Recognise and display only subroutine CALLs?");
    EXPECT_EQ(editors.questions.back().second, c.text);
    EXPECT_EQ(settings.arguments_of(call), c.after);
  }
  // Help texts that start with something other than a letter stay as they are.
  OptionSettings settings;
  ScriptedEditors editors;
  settings.edit(entry(settings, "-?"), editors);
  EXPECT_EQ(editors.questions.back().first, "Display help information?");
}

// The value dialogs: each kind shows its fields with the current values, the
// browse filters and titles of its files; a confirmed form sets the values
// (texts without surrounding blanks, cut to their length, numbers in range), a
// cancelled one keeps them.
TEST(OptionEditing, ValueForms) {
  OptionSettings settings;
  ScriptedEditors editors;

  // The blanks around "  calls.dot " test the trimming on confirm.
  editors.on_form = [](OptionForm& form) {
    form.field("option_DOT").checked = true;
    form.field("option_DOT_name").text = "  calls.dot ";
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-DOT[x]"), editors));
  EXPECT_EQ(editors.shown_form.title, "Generate DOT-output file");
  EXPECT_EQ(editors.shown_form.help_topic, "OPTION_DOT");
  ASSERT_EQ(editors.shown_form.fields.size(), 2u);
  EXPECT_EQ(editors.shown_form.fields[0].type, FormField::Type::check);
  EXPECT_EQ(editors.shown_form.fields[0].label, "-DOT");
  EXPECT_EQ(editors.shown_form.fields[1].type, FormField::Type::output_file);
  // The file name follows the letters with no separator: "-DOT" plus "calls.dot".
  EXPECT_EQ(settings.arguments_of(entry(settings, "-DOT[x]")), Strings{"-DOTcalls.dot"});

  // Cancel: the changed form is not taken.
  editors.on_form = [](OptionForm& form) {
    form.field("option_DOT").checked = false;
    return false;
  };
  EXPECT_FALSE(settings.edit(entry(settings, "-DOT[x]"), editors));
  // The shown form still holds the stored values, not the callback's unchecked box, which shows
  // that a cancelled form changes nothing.
  EXPECT_TRUE(editors.shown_form.field("option_DOT").checked);
  EXPECT_EQ(editors.shown_form.field("option_DOT_name").text, "calls.dot");
  EXPECT_EQ(settings.arguments_of(entry(settings, "-DOT[x]")), Strings{"-DOTcalls.dot"});

  // Cancelling every form makes these edits only inspect the field kinds, filters and browse
  // titles.
  editors.on_form = [](OptionForm&) { return false; };
  settings.edit(entry(settings, "-CSSLST=x"), editors);
  EXPECT_EQ(editors.shown_form.field("option_CSSLST").type, FormField::Type::input_file);
  EXPECT_EQ(editors.shown_form.field("option_CSSLST").filter, "CSS-Files (.css)|*.css||");
  settings.edit(entry(settings, "-G[name]"), editors);
  EXPECT_EQ(editors.shown_form.field("option_G_name").type, FormField::Type::database);
  EXPECT_EQ(editors.shown_form.field("option_G_name").filter, "DBF-Files (.dbf)|*.dbf||");
  settings.edit(entry(settings, "-font@file"), editors);
  EXPECT_EQ(editors.shown_form.field("option__font").browse_title, "Font Color File Selection");
  settings.edit(entry(settings, "-vpath"), editors);
  EXPECT_EQ(editors.shown_form.field("option__v_path").type, FormField::Type::directory);

  editors.on_form = [](OptionForm& form) {
    form.field("option__e").checked = true;
    form.field("option__e_char").text = " ;x ";
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-e[char]"), editors));
  // " ;x " is trimmed to ";x" and then cut to the field's one-character limit, giving "-e;".
  EXPECT_EQ(settings.arguments_of(entry(settings, "-e[char]")), Strings{"-e;"});

  editors.on_form = [](OptionForm& form) {
    FormField& tab = form.field("option_T");
    // The form opens with the default 8 and the lower bound 1 from the table's range.
    EXPECT_EQ(tab.number, 8);
    EXPECT_EQ(tab.minimum, 1);
    tab.number = 500;
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-Tn"), editors));
  // 500 lies above the range's maximum of 99, so it is clamped to "-T99".
  EXPECT_EQ(settings.arguments_of(entry(settings, "-Tn")), Strings{"-T99"});

  editors.on_form = [](OptionForm& form) {
    form.field("option_L").checked = true;
    form.field("option_L_plus").checked = true;
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-L[L][+]"), editors));
  // "L" is off and "+" is on, so only "+" follows the letters: "-L+".
  EXPECT_EQ(settings.arguments_of(entry(settings, "-L[L][+]")), Strings{"-L+"});
}

// Entries without a handler of their own open the editor of the entry that
// serves them: the HTML prefix the HTML dialog, every limit the limits page.
TEST(OptionEditing, SharedHandlers) {
  OptionSettings settings;
  ScriptedEditors editors;
  editors.on_form = [](OptionForm& form) {
    form.field("option_HTML").checked = true;
    form.field("option_HTMLPRE").text = "PRJ";
    return true;
  };
  // Editing the served entry shows the owner's form: the HTML title, with the path field as a
  // directory.
  ASSERT_TRUE(settings.edit(entry(settings, "-HTMLPREx"), editors));
  EXPECT_EQ(editors.shown_form.title, "Generate HTML-output files");
  EXPECT_EQ(editors.shown_form.field("option_HTML_path").type, FormField::Type::directory);
  const Strings html = {"-HTML", "-HTMLPREPRJ"};
  EXPECT_EQ(settings.arguments_of(entry(settings, "-HTML[x]")), html);
  EXPECT_EQ(settings.arguments_of(entry(settings, "-HTMLPREx")), html);

  editors.on_form = [](OptionForm& form) {
    // One form holds all seven limits of the group.
    EXPECT_EQ(form.fields.size(), 7u);
    form.field("option__lbpfile").text = "abc";  // not a number: no value
    form.field("option__lcpfile").text = "150";  // a percentage: at most 100
    form.field("option__llpfunc").text = " 200 ";
    form.field("option__lopfile").text = "0";
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-llpfunc#"), editors));
  EXPECT_EQ(editors.shown_form.title, "Metrics Limits");
  EXPECT_EQ(editors.shown_form.help_topic, "OPTION__LIMITS");
  EXPECT_EQ(editors.shown_form.fields[0].type, FormField::Type::optional_number);
  // An unset limit shows as empty text, not as a number.
  EXPECT_EQ(editors.shown_form.fields[0].text, "");
  const Strings limits = {"-lcpfile100", "-llpfunc200", "-lopfile0"};
  // "abc" gives no -lbpfile argument, 150 is cut to 100, " 200 " is trimmed to 200, and 0 stays a
  // set value. The owner's arguments hold every limit, whichever entry was edited.
  EXPECT_EQ(settings.arguments_of(entry(settings, "-lbpfile#")), limits);
}

// The list editor: entries come back without blanks around them, without empty
// and repeated ones; -I has its switch above the list.
TEST(OptionEditing, Lists) {
  OptionSettings settings;
  ScriptedEditors editors;
  editors.on_list = [](ListForm& form) {
    EXPECT_FALSE(form.has_switch);
    // Two blank items and a repeated "A=B" test that empty and duplicate entries are dropped and
    // blanks trimmed.
    form.items = {"A=B", "  C=D ", "", "   ", "A=B"};
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-D[..]"), editors));
  EXPECT_EQ(editors.shown_list.title, "Specifies Defines/name equivalence");
  EXPECT_EQ(settings.arguments_of(entry(settings, "-D[..]")), (Strings{"-DA=B", "-DC=D"}));

  editors.on_list = [](ListForm& form) {
    // The list opens with the cleaned items that were stored.
    EXPECT_EQ(form.items, (Strings{"A=B", "C=D"}));
    form.items.clear();
    return false;
  };
  EXPECT_FALSE(settings.edit(entry(settings, "-D[..]"), editors));
  EXPECT_EQ(settings.arguments_of(entry(settings, "-D[..]")), (Strings{"-DA=B", "-DC=D"}));

  editors.on_list = [](ListForm& form) {
    EXPECT_TRUE(form.has_switch);
    form.switch_on = true;
    form.items = {"inc", "/usr/include"};
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "-I[path]"), editors));
  // With the switch on, a bare "-I" comes first, then one "-I" argument for each path.
  EXPECT_EQ(settings.arguments_of(entry(settings, "-I[path]")),
            (Strings{"-I", "-Iinc", "-I/usr/include"}));

  editors.on_list = [](ListForm& form) {
    form.items = {"-u", "extra.f"};
    return true;
  };
  ASSERT_TRUE(settings.edit(entry(settings, "manual_input"), editors));
  EXPECT_EQ(editors.shown_list.title, "Manual Input");
  // Manual input has no letters, so its items are passed exactly as written.
  EXPECT_EQ(settings.arguments_of(entry(settings, "manual_input")), (Strings{"-u", "extra.f"}));
  ASSERT_TRUE(settings.edit(entry(settings, "helpfiles"), editors));
  EXPECT_EQ(editors.shown_list.title, "Source Code Viewer Help Files");
  // The help files list is stored, but its handler appends nothing.
  EXPECT_EQ(settings.arguments_of(entry(settings, "helpfiles")), Strings{});

  // Clear: everything back to the defaults.
  Strings arguments;
  settings.clear();
  settings.append(arguments);
  // Only -W4 and -q19 remain at the defaults. -Tn omits its default value, and -dn's switch is
  // off.
  EXPECT_EQ(arguments, (Strings{"-W4", "-q19"}));
}

}  // namespace
}  // namespace trg::shell
