/*
 * Tests the argument vectors built from settings files, the scanning of the program's -WD= and
 * -BATCH arguments, the browse vector, the Show Options text, a write-and-read round trip of the
 * settings file, and the conversion of file filters and database names. Settings come from
 * INI-like text read by settings_of, which fails the test if reading reports anything.
 */
#include "shell/settings/argument_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/settings/file_filters.h"
#include "shell/settings/program_arguments.h"
#include "shell/settings/settings_file.h"
#include "tests/support/scripted_editors.h"
#include "tests/support/temp_dir.h"

namespace trg::shell {
namespace {

using Strings = std::vector<std::string>;
using trg::testing::CollectedMessages;
using trg::testing::TempDir;

// Reads `text` as a settings file, with nothing to report.
ShellSettings settings_of(const std::string& text) {
  ShellSettings settings;
  Profile profile = Profile::parse(text, nullptr);
  CollectedMessages messages;
  // The reader reports into messages under the given file name; the expected empty text means no
  // case may produce a warning.
  SettingsReader in(profile, "TRGWIN.INI", messages);
  settings.lists.read(in);
  settings.options.read(in);
  EXPECT_EQ(messages.text(), "");
  return settings;
}

// The default program arguments are element 0 alone, so each expected vector begins with "trgwin".
Strings vector_of(const ShellSettings& settings, const Strings& program = {"trgwin"}) {
  return build_argument_vector(program, settings.options, settings.lists);
}

// The vector for settings of every kind: the program's arguments, the option
// entries in table order, the selection lists. Numbers are always appended
// (-Tn not at 8), the rest only when set.
TEST(ArgumentVector, FromSettings) {
  // Each case names itself for SCOPED_TRACE and gives the text of a settings file and the whole
  // expected vector.
  struct Case {
    const char* name;
    std::string settings;
    Strings vector;
  };
  // Traced cases: a switch at 0, such as option_N=0, adds nothing; a switch with an empty name,
  // such as option_GML_name=, adds the bare -GML; option_RTF=0 drops its name x.rtf; option_T=8
  // leaves -T out while option_T=4 gives -T4; option__d_n=20 needs option__d=1; option_I=1 adds a
  // bare -I, while the -I directories come even with option_I=0; -HTMLPRE needs option_HTML=1;
  // [Helpfiles] and the source view keys add nothing.
  const Case kCases[] = {
      {"nothing set", "", {"trgwin", "-W4", "-q19"}},
      {"switches",
       "[OPTIONS]\noption__dollar=1\noption_CALL=1\noption_DOT_LOC=1\noption__question_mark=1\n"
       "option_N=0\noption__double_question_mark=1\n",
       {"trgwin", "-CALL", "-DOT+", "-W4", "-q19", "-$", "-?", "-??"}},
      {"switches with letters",
       "[OPTIONS]\noption_C=1\noption_C_s=1\noption_Z_s=1\noption_L=1\noption_L_L=1\n"
       "option_L_plus=1\noption__c=1\noption__l=1\noption__l_1=1\noption__n=1\n",
       {"trgwin", "-Cs", "-LL+", "-W4", "-c", "-l1", "-n", "-q19"}},
      {"switches with values",
       "[OPTIONS]\noption_DOT=1\noption_DOT_name=calls.dot\noption_GML=1\noption_GML_name=\n"
       "option_RTF=0\noption_RTF_name=x.rtf\noption_G=1\noption_G_name=db/PROJ\n"
       "option__g=1\noption__g_name=\noption__m=1\noption__m_name=MAIN\noption__e=1\n"
       "option__e_char=;\noption__daVinci=1\noption__daVinci_name=t.daVinci\n"
       "option_TAGS=1\noption_TAGS_name=tags\noption_VCG=1\n",
       {"trgwin", "-DOTcalls.dot", "-Gdb/PROJ", "-GML", "-TAGStags", "-VCG", "-W4",
        "-daVincit.daVinci", "-e;", "-g", "-mMAIN", "-q19"}},
      {"file names, directories, texts",
       "[OPTIONS]\noption_CSSLST=list.css\noption_CSSSRC=\noption_J=$#\n"
       "option__font=colours.txt\noption__o_name=out.lst\noption__v_path=tmp/\n",
       {"trgwin", "-CSSLST=list.css", "-J$#", "-W4", "-font@colours.txt", "-oout.lst", "-q19",
        "-vtmp/"}},
      {"numbers",
       "[OPTIONS]\noption_T=4\noption_W=2\noption__d=1\noption__d_n=20\noption__q_n=50\n",
       {"trgwin", "-T4", "-W2", "-d20", "-q50"}},
      {"tabulator at its default, nesting without its switch",
       "[OPTIONS]\noption_T=8\noption__d=0\noption__d_n=20\n",
       {"trgwin", "-W4", "-q19"}},
      {"lists",
       "[OPTION -D]\n1=A=B\n2=C=D\n[OPTION -E]\n1=FINC\n[OPTION -LIB]\n1=MPI_SEND\n"
       "[OPTION -Q]\n1=main.f\n[OPTION -S]\n1=SOLVE\n[OPTION -asmb]\n1=PROC\n"
       "[OPTION -asmc]\n1=CALL\n[OPTION -asme]\n1=ENDP\n[OPTION -__i]\n1=WRITE\n"
       "[MANUAL INPUT]\n1=-u\n2=extra.f\n[Helpfiles]\n1=fortran.chm\n",
       {"trgwin", "-DA=B", "-DC=D", "-EFINC", "-LIBMPI_SEND", "-Qmain.f", "-SSOLVE", "-W4",
        "-asmbPROC", "-asmcCALL", "-asmeENDP", "-iWRITE", "-q19", "-u", "extra.f"}},
      {"-I alone and with directories",
       "[OPTIONS]\noption_I=1\n[OPTION -I]\n1=inc\n2=/usr/include\n",
       {"trgwin", "-I", "-Iinc", "-I/usr/include", "-W4", "-q19"}},
      {"-I directories without the switch",
       "[OPTIONS]\noption_I=0\n[OPTION -I]\n1=inc\n",
       {"trgwin", "-Iinc", "-W4", "-q19"}},
      {"HTML alone", "[OPTIONS]\noption_HTML=1\n", {"trgwin", "-HTML", "-W4", "-q19"}},
      {"HTML with path and prefix",
       "[OPTIONS]\noption_HTML=1\noption_HTML_path=web/\noption_HTMLPRE=PRJ\n",
       {"trgwin", "-HTMLweb/", "-HTMLPREPRJ", "-W4", "-q19"}},
      {"HTML prefix without HTML",
       "[OPTIONS]\noption_HTML=0\noption_HTMLPRE=PRJ\n",
       {"trgwin", "-W4", "-q19"}},
      {"limits",
       "[OPTIONS]\noption__lopfile=0\noption__lbpfile=20000\noption__lcpfile=30\n",
       {"trgwin", "-W4", "-lbpfile20000", "-lcpfile30", "-lopfile0", "-q19"}},
      {"selection lists",
       "[FILES]\n1=a.f\n2=b.f\n[FILELIST FILES]\n1=files.src\n[OPTIONLIST FILES]\n1=opt.cmd\n"
       "[SEARCHLIST FILES]\n1=s.lst\n[FILESEARCHLIST FILES]\n1=q.lst\n"
       "[DEFINELIST FILES]\n1=d.lst\n[UNDEFINELIST FILES]\n1=u.lst\n"
       "[OFFSETNAMELIST FILES]\n1=o.lst\n[LIBRARYLIST FILES]\n1=l.lst\n"
       "[BUILTINLIST FILES]\n1=e.lst\n",
       {"trgwin", "-W4", "-q19", "$opt.cmd", "-S@s.lst", "-Q@q.lst", "-D@d.lst", "-U@u.lst",
        "-O@o.lst", "-LIB@l.lst", "-E@e.lst", "@files.src", "a.f", "b.f"}},
      {"source view settings append nothing",
       "[OPTIONS]\noption_external_sourceview=1\noption_sourceview_color=1\n"
       "option_external_sourceview_application=code -g %s:%d\n",
       {"trgwin", "-W4", "-q19"}},
  };
  // Each case reads its own settings afresh, so no state carries over from one case to the next.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vector_of(settings_of(c.settings)), c.vector);
  }
}

// The program's own arguments come first, as scanned: element 0 included, the
// ones taken by -WD= and -BATCH empty, the others as given.
TEST(ArgumentVector, ProgramArgumentsFirst) {
  // -WD= and /BATCH are taken, leaving empty elements in their places, while -I/x and extra.f
  // stay.
  ProgramCommandLine line =
      scan_program_arguments({"/opt/trg/trgwin", "-WD=/work", "-I/x", "/BATCHa.ini", "extra.f"});
  ShellSettings settings = settings_of("[OPTIONS]\noption_CALL=1\n[FILES]\n1=a.f\n");
  // The program arguments, empty ones included, come before -CALL, the defaults and the file a.f.
  EXPECT_EQ(vector_of(settings, line.arguments),
            (Strings{"/opt/trg/trgwin", "", "-I/x", "", "extra.f", "-CALL", "-W4", "-q19", "a.f"}));
}

TEST(ProgramArguments, WorkingDirectoryAndBatch) {
  struct Case {
    Strings arguments;
    Strings left;
    bool has_directory;
    std::string directory;
    bool batch;
    std::string settings_file;
  };
  // Either prefix, - or /, is recognised; only the first -WD= counts and a later one stays as an
  // ordinary argument; the text after BATCH is the settings file, and -BATCH alone gives an empty
  // one, as does a second BATCH, which is left in place.
  const Case kCases[] = {
      {{"trgwin"}, {"trgwin"}, false, "", false, ""},
      {{"trgwin", "-WD=C:\\WORK", "a.f"}, {"trgwin", "", "a.f"}, true, "C:\\WORK", false, ""},
      {{"trgwin", "/WD=/tmp", "-WD=/other"}, {"trgwin", "", "-WD=/other"}, true, "/tmp", false, ""},
      {{"trgwin", "-WD="}, {"trgwin", ""}, true, "", false, ""},
      {{"trgwin", "/BATCH"}, {"trgwin", ""}, false, "", true, ""},
      {{"trgwin", "/BATCHC:\\PRJ\\A.INI"}, {"trgwin", ""}, false, "", true, "C:\\PRJ\\A.INI"},
      {{"trgwin", "-BATCH", "/BATCHb.ini"}, {"trgwin", "", "/BATCHb.ini"}, false, "", true, ""},
      // Element 0 is the program, never an option; case matters.
      {{"-WD=/x", "-wd=/y", "-batch"}, {"-WD=/x", "-wd=/y", "-batch"}, false, "", false, ""},
      {{"trgwin", "WD=/x", "-BATC"}, {"trgwin", "WD=/x", "-BATC"}, false, "", false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments.back());
    ProgramCommandLine line = scan_program_arguments(c.arguments);
    EXPECT_EQ(line.arguments, c.left);
    EXPECT_EQ(line.has_working_directory, c.has_directory);
    EXPECT_EQ(line.working_directory, c.directory);
    EXPECT_EQ(line.batch, c.batch);
    EXPECT_EQ(line.batch_settings_file, c.settings_file);
  }
}

// A run that reads a database for browsing takes only the include and font
// settings, and the program's -I arguments.
TEST(ArgumentVector, BrowseDatabase) {
  // The settings also hold -CALL, -T4 and a file, none of which may reach the browse vector.
  ShellSettings settings = settings_of(
      "[OPTIONS]\noption_CALL=1\noption_I=1\noption_I8P3=1\noption__font=c.txt\noption_T=4\n"
      "[OPTION -I]\n1=inc\n[FILES]\n1=a.f\n");
  EXPECT_EQ(
      build_browse_vector("db/proj", {"trgwin", "-Iextra", "-u", "", "-I8.3"}, settings.options),
      (Strings{"vavuvo.exe", "-gdb/proj", "-N", "-I", "-Iinc", "-I8.3", "-font@c.txt", "-Iextra",
               "-I8.3"}));
}

TEST(ArgumentVector, ShowOptionsText) {
  // An empty vector gives the single no-options line instead of a heading and closing pair.
  EXPECT_EQ(show_options_text({}), "**** No options selected ****\n");
  EXPECT_EQ(show_options_text({"trgwin", "-W4"}),
            "**** Selected options ****\ntrgwin\n-W4\n**** End of selected options ****\n");
}

// A rich set of settings, made by the editors, written and read back, gives
// the same vector; writing twice gives the same file, and so does writing what
// was read.
TEST(SettingsRoundTrip, WriteThenReadGivesTheSameVector) {
  // The settings mix lists, switches, numbers, limits, texts and source view keys, so every kind
  // is written and read back.
  ShellSettings settings = settings_of(
      "[FILES]\n1=a.f\n2=sub/b.f90\n[DEFINELIST FILES]\n1=d.lst\n"
      "[OPTIONS]\noption_C=1\noption_C_s=1\noption_CSSLST=list.css\noption_DOT=1\n"
      "option_G=1\noption_G_name=out/\noption_HTML=1\noption_HTMLPRE=P\noption_I=1\n"
      "option_L=1\noption_L_plus=1\noption_T=2\noption_W=3\noption__d=1\noption__d_n=40\n"
      "option__e=1\noption__e_char=,\noption__lcpfile=25\noption__llpfunc=300\n"
      "option__m=1\noption__m_name=+\noption__q_n=200\noption__v_path=/tmp\n"
      "option_sourceview_courier_font=1\noption_external_sourceview_application=code -g %s:%d\n"
      "[OPTION -I]\n1=inc\n[OPTION -D]\n1=X=Y\n[MANUAL INPUT]\n1=-Ktmp\n[Helpfiles]\n1=f.chm\n");
  trg::testing::ScriptedEditors editors;
  // The scripted list editor confirms after adding lib2, so edit returns true and the -LIB list
  // gains an item that is not in the text.
  editors.on_list = [](ListForm& form) {
    form.items.push_back("lib2");
    return true;
  };
  ASSERT_TRUE(settings.options.edit(*settings.options.find("-LIB[..]"), editors));
  // Two fields are set directly, outside the file text, to check that they are written too.
  settings.progress_display = false;
  settings.working_directory = "/work/prj";

  TempDir dir;
  CollectedMessages messages;
  const std::string path = dir / "TRGWIN.INI";
  ASSERT_TRUE(write_settings_file(path, settings, messages));
  const std::string first = trg::testing::read_file(path);
  // A second write of the same settings must give identical bytes.
  ASSERT_TRUE(write_settings_file(path, settings, messages));
  EXPECT_EQ(trg::testing::read_file(path), first);

  ShellSettings back;
  ASSERT_TRUE(read_settings_file(path, back, messages));
  EXPECT_EQ(messages.text(), "");
  // The settings read back must produce the same vector, including the item added by the editor.
  EXPECT_EQ(vector_of(back), vector_of(settings));
  EXPECT_FALSE(back.progress_display);
  // message_display was never changed and reads back true.
  EXPECT_TRUE(back.message_display);
  EXPECT_EQ(back.working_directory, "/work/prj");
  // The helpfiles entry adds no arguments even though the file held f.chm under [Helpfiles].
  EXPECT_EQ(back.options.arguments_of(*back.options.find("helpfiles")), Strings{});

  ASSERT_TRUE(write_settings_file(dir / "again.ini", back, messages));
  EXPECT_EQ(trg::testing::read_file(dir / "again.ini"), first);
}

TEST(FileFilters, QtForm) {
  struct Case {
    const char* filter;
    const char* qt;
  };
  // Traced: a closing "||" and a single trailing "|" both end the list; "*.for;*.f" becomes "*.for
  // *.f"; "*.*" becomes "*"; pairs are joined by ";;"; an empty filter gives All Files (*).
  const Case kCases[] = {
      {"CSS-Files (.css)|*.css||", "CSS-Files (.css) (*.css)"},
      {"DBF-Files (.dbf)|*.dbf||", "DBF-Files (.dbf) (*.dbf)"},
      {"INI-Files (*.ini)|*.ini|All Files (*.*)|*.*||",
       "INI-Files (*.ini) (*.ini);;All Files (*.*) (*)"},
      {"Fortran Files (.for;.f)|*.for;*.f|Fortran 77 Files (.f77)|*.f77|",
       "Fortran Files (.for;.f) (*.for *.f);;Fortran 77 Files (.f77) (*.f77)"},
      {"", "All Files (*)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(qt_name_filters(c.filter), c.qt);
  }
}

TEST(FileFilters, DatabaseBaseName) {
  struct Case {
    const char* file;
    const char* base;
  };
  // Case is ignored in the search for dbf: KMBFI.dbf loses FI.dbf just as PROJFN.DBF loses FN.DBF.
  const Case kCases[] = {
      {"C:\\DB\\PROJFN.DBF", "C:\\DB\\PROJ"},
      {"/home/a/db/KMBFI.dbf", "/home/a/db/KMB"},
      {"KMBFN.DBF", "KMB"},
      {"FN.DBF", "FN.DBF"},                        // "dbf" before position 5
      {"proj/KMB", "proj/KMB"},                    // no table file
      {"dbfiles/KMBFN.DBF", "dbfiles/KMBFN.DBF"},  // the first "dbf" decides
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(database_base_name(c.file), c.base);
  }
}

}  // namespace
}  // namespace trg::shell
