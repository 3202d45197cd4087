/*
 * Each handler keeps its entry's values and builds an OptionForm or ListForm from them for
 * OptionEditors. After confirmation it copies the fields back through text_of, number_of or
 * items_of. It also mirrors the values to settings keys through SettingsReader and SettingsWriter,
 * and to analyzer arguments. Most handlers fetch fields back with OptionForm::field, so each name
 * they look up must have been pushed into the form. LimitsHandler reads its fields by index and
 * depends on kLimits order. Values change only after edit_form or edit_list returns true.
 */
#include "shell/settings/option_handlers.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <string>

namespace trg::shell {
namespace {

// Only an ASCII lowercase first byte is raised. Digits, punctuation and the lead byte of a
// multibyte character stay as they are.
std::string capitalised(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// The form of `entry`'s editor, without fields.
OptionForm form_for(const OptionEntry& entry, std::string_view fallback_title = {}) {
  OptionForm form;
  form.title = editor_title(entry, fallback_title);
  form.help_topic = std::string(entry.help_topic);
  form.help_text = std::string(entry.option_text);
  // The help text follows the option text after two blanks: "-CALL" and "x" give "-CALL  x".
  if (!entry.help_text.empty()) form.help_text += "  " + std::string(entry.help_text);
  return form;
}

FormField check_field(std::string_view name, std::string_view label, bool checked) {
  FormField field;
  field.type = FormField::Type::check;
  field.name = std::string(name);
  field.label = std::string(label);
  field.checked = checked;
  return field;
}

FormField number_field(std::string_view name, std::string_view label, int value, int minimum,
                       int maximum) {
  FormField field;
  field.type = FormField::Type::number;
  field.name = std::string(name);
  field.label = std::string(label);
  field.number = value;
  field.minimum = minimum;
  field.maximum = maximum;
  return field;
}

FormField text_field(std::string_view name, std::string_view label, std::string_view text) {
  FormField field;
  field.type = FormField::Type::text;
  field.name = std::string(name);
  field.label = std::string(label);
  field.text = std::string(text);
  return field;
}

// A field's text as a value: blanks around it dropped (the settings file would
// drop them), at most the field's length.
std::string text_of(const FormField& field) {
  // Characters are counted by UTF-8 lead bytes, and continuation bytes (10xxxxxx) don't count. A
  // multibyte character is therefore kept or dropped whole.
  std::string_view text = trim_blanks(field.text);
  std::string out;
  std::size_t count = 0;
  for (char c : text) {
    // The counter advances only on lead bytes, and the loop stops at the lead byte numbered
    // max_length. With max_length 3, "abcd" gives "abc".
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && count++ == field.max_length) break;
    out += c;
  }
  return out;
}

int number_of(const FormField& field) {
  // std::clamp needs minimum not above maximum. A form value outside the range is pulled to the
  // nearer bound.
  return std::clamp(field.number, field.minimum, field.maximum);
}

// An optional number's text as a value: empty or not a number gives `unset`.
int optional_number_of(const FormField& field, int unset) {
  std::string_view text = trim_blanks(field.text);
  int value = 0;
  // from_chars takes an optional '-' but no '+' or inner blanks. Trailing characters such as "12a"
  // fail the end check, and out-of-range text sets an error; both give `unset`.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return unset;
  // A negative text like "-5" is clamped to the field's minimum rather than rejected.
  return std::clamp(value, field.minimum, field.maximum);
}

// The list editor's items as values: blanks around each dropped, empty items and
// repeated ones left out, each at most kProfileValueLimit characters.
std::vector<std::string> items_of(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  // A default FormField serves only for its max_length, kProfileValueLimit.
  FormField limit;
  for (const std::string& item : items) {
    limit.text = item;
    std::string value = text_of(limit);
    // Empty values never reach add_missing, so clearing an item's text removes it.
    if (!value.empty()) add_missing(out, {value});
  }
  return out;
}

}  // namespace

FormField& OptionForm::field(std::string_view name) {
  // Returns the first field with the name. Callers must ask only for names they pushed; the assert
  // is the only check.
  auto found = std::find_if(fields.begin(), fields.end(),
                            [name](const FormField& f) { return f.name == name; });
  assert(found != fields.end());
  return *found;
}

std::string editor_title(const OptionEntry& entry, std::string_view fallback) {
  return entry.help_text.empty() ? std::string(fallback) : capitalised(entry.help_text);
}

// ---- switch

bool SwitchHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  // The caption is the capitalised help text, or the option text when there is none, followed by
  // "?".
  std::string caption = editor_title(entry, entry.option_text) + "?";
  switch (
      editors.ask_switch(caption, on_ ? "Current selection is YES" : "Current selection is NO")) {
    case SwitchAnswer::yes:
      on_ = true;
      return true;
    case SwitchAnswer::no:
      on_ = false;
      return true;
    // Cancel leaves on_ as it was and reports no change.
    case SwitchAnswer::cancel:
      break;
  }
  return false;
}

void SwitchHandler::append(std::vector<std::string>& arguments) const {
  if (on_) arguments.emplace_back(option_);
}

// ---- switch with letters

void SuffixSwitchHandler::clear() {
  on_ = false;
  // suffix_on_ was sized to suffixes_ in the constructor, so clearing keeps the sizes parallel.
  std::fill(suffix_on_.begin(), suffix_on_.end(), false);
}

bool SuffixSwitchHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  OptionForm form = form_for(entry);
  // The main switch is named by key_ and each suffix by its own key. These keys must differ for
  // field() to find the right check box.
  form.fields.push_back(check_field(key_, letters_, on_));
  for (std::size_t i = 0; i < suffixes_.size(); ++i) {
    form.fields.push_back(check_field(suffixes_[i].key, suffixes_[i].label, suffix_on_[i]));
  }
  if (!editors.edit_form(form)) return false;
  on_ = form.field(key_).checked;
  for (std::size_t i = 0; i < suffixes_.size(); ++i) {
    suffix_on_[i] = form.field(suffixes_[i].key).checked;
  }
  return true;
}

void SuffixSwitchHandler::read(SettingsReader& in) {
  on_ = in.flag(key_);
  for (std::size_t i = 0; i < suffixes_.size(); ++i) suffix_on_[i] = in.flag(suffixes_[i].key);
}

void SuffixSwitchHandler::write(SettingsWriter& out) const {
  out.flag(key_, on_);
  for (std::size_t i = 0; i < suffixes_.size(); ++i) out.flag(suffixes_[i].key, suffix_on_[i]);
}

void SuffixSwitchHandler::append(std::vector<std::string>& arguments) const {
  if (!on_) return;
  // With letters "-C" and suffix "s" on, the argument is "-Cs". Suffix letters follow in table
  // order, and stored suffix states are ignored while on_ is false.
  std::string argument(letters_);
  for (std::size_t i = 0; i < suffixes_.size(); ++i) {
    if (suffix_on_[i]) argument += suffixes_[i].letters;
  }
  arguments.push_back(std::move(argument));
}

// ---- switch with a value

void ValueSwitchHandler::clear() {
  on_ = false;
  value_.clear();
}

bool ValueSwitchHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  OptionForm form = form_for(entry);
  form.fields.push_back(check_field(key_, letters_, on_));
  // The field is copied from value_field_, so type, filter, max_length and name come from the
  // template. Only the text is replaced by the current value.
  form.fields.push_back(value_field_);
  form.fields.back().text = value_;
  if (!editors.edit_form(form)) return false;
  on_ = form.field(key_).checked;
  value_ = text_of(form.field(value_field_.name));
  return true;
}

void ValueSwitchHandler::read(SettingsReader& in) {
  on_ = in.flag(key_);
  // Passing max_length caps a value from the file exactly like one from the editor.
  value_ = in.text(value_field_.name, value_field_.max_length);
}

void ValueSwitchHandler::write(SettingsWriter& out) const {
  out.flag(key_, on_);
  out.text(value_field_.name, value_);
}

void ValueSwitchHandler::append(std::vector<std::string>& arguments) const {
  // Being on with an empty value appends the bare letters, such as "-G".
  if (on_) arguments.push_back(std::string(letters_) + value_);
}

// ---- text

bool TextHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  OptionForm form = form_for(entry);
  form.fields.push_back(value_field_);
  form.fields.back().text = value_;
  if (!editors.edit_form(form)) return false;
  // The value field is the only field, so back() is it.
  value_ = text_of(form.fields.back());
  return true;
}

void TextHandler::read(SettingsReader& in) {
  value_ = in.text(value_field_.name, value_field_.max_length);
}

void TextHandler::write(SettingsWriter& out) const { out.text(value_field_.name, value_); }

void TextHandler::append(std::vector<std::string>& arguments) const {
  if (!value_.empty()) arguments.push_back(std::string(letters_) + value_);
}

// ---- number

void NumberHandler::clear() {
  on_ = false;
  // Clearing resets the number to the range's default, not to zero.
  number_ = range_.default_value;
}

bool NumberHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  OptionForm form = form_for(entry);
  // The switch field exists only for entries with a switch key. Reading it back is guarded the
  // same way.
  if (!switch_key_.empty()) form.fields.push_back(check_field(switch_key_, letters_, on_));
  form.fields.push_back(number_field(key_, label_, number_, range_.minimum, range_.maximum));
  if (!editors.edit_form(form)) return false;
  if (!switch_key_.empty()) on_ = form.field(switch_key_).checked;
  number_ = number_of(form.field(key_));
  return true;
}

void NumberHandler::read(SettingsReader& in) {
  if (!switch_key_.empty()) on_ = in.flag(switch_key_);
  number_ = in.number(key_, range_.default_value, range_.minimum, range_.maximum);
}

void NumberHandler::write(SettingsWriter& out) const {
  if (!switch_key_.empty()) out.flag(switch_key_, on_);
  out.number(key_, number_);
}

void NumberHandler::append(std::vector<std::string>& arguments) const {
  // With no switch key the number is always a candidate. With one, the switch must be on.
  if (!switch_key_.empty() && !on_) return;
  // With omit_default and a default of 8, 8 appends nothing while 4 appends "-T4".
  if (omit_default_ && number_ == range_.default_value) return;
  arguments.push_back(std::string(letters_) + std::to_string(number_));
}

// ---- list

bool ListHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  ListForm form;
  // The title falls back to title_. form_for is called only to reuse its joining of option and
  // help text.
  form.title = editor_title(entry, title_);
  form.help_topic = std::string(entry.help_topic);
  form.help_text = form_for(entry, title_).help_text;
  form.items = items_;
  if (!editors.edit_list(form)) return false;
  items_ = items_of(form.items);
  return true;
}

void ListHandler::append(std::vector<std::string>& arguments) const {
  // Lists that are no analyzer option, such as the help files, still read and write their section
  // but append nothing.
  if (!appended_) return;
  for (const std::string& item : items_) arguments.push_back(std::string(letters_) + item);
}

// ---- -I[path]

namespace {
constexpr std::string_view kIncludeKey = "option_I";
constexpr std::string_view kIncludeSection = "OPTION -I";
}  // namespace

void IncludeHandler::clear() {
  on_ = false;
  directories_.clear();
}

bool IncludeHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  ListForm form;
  form.title = editor_title(entry);
  form.help_topic = std::string(entry.help_topic);
  form.help_text = form_for(entry).help_text;
  form.has_switch = true;
  form.switch_label = "-I: the directories of environment variable INCLUDE";
  form.switch_on = on_;
  form.items = directories_;
  if (!editors.edit_list(form)) return false;
  // The switch and the list are both taken from the confirmed form. The list is normalised by
  // items_of.
  on_ = form.switch_on;
  directories_ = items_of(form.items);
  return true;
}

void IncludeHandler::read(SettingsReader& in) {
  on_ = in.flag(kIncludeKey);
  directories_ = in.list(kIncludeSection);
}

void IncludeHandler::write(SettingsWriter& out) const {
  out.flag(kIncludeKey, on_);
  out.list(kIncludeSection, directories_);
}

void IncludeHandler::append(std::vector<std::string>& arguments) const {
  // "-I" alone comes first, then one argument per directory; the directories are appended even
  // with the switch off. On with ["inc"] gives "-I", "-Iinc".
  if (on_) arguments.emplace_back("-I");
  for (const std::string& directory : directories_) arguments.push_back("-I" + directory);
}

// ---- -HTML[x], -HTMLPREx

namespace {
constexpr std::string_view kHtmlKey = "option_HTML";
constexpr std::string_view kHtmlPathKey = "option_HTML_path";
constexpr std::string_view kHtmlPrefixKey = "option_HTMLPRE";
}  // namespace

void HtmlHandler::clear() {
  on_ = false;
  path_.clear();
  prefix_.clear();
}

bool HtmlHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  OptionForm form = form_for(entry);
  form.fields.push_back(check_field(kHtmlKey, "-HTML", on_));
  FormField path = text_field(kHtmlPathKey, "Output path (x)", path_);
  // The directory type makes the editor offer a folder browse. The title names it because the
  // label would be unclear.
  path.type = FormField::Type::directory;
  path.browse_title = "HTML Output Path";
  form.fields.push_back(path);
  form.fields.push_back(text_field(kHtmlPrefixKey, "-HTMLPRE: file name prefix", prefix_));
  if (!editors.edit_form(form)) return false;
  on_ = form.field(kHtmlKey).checked;
  path_ = text_of(form.field(kHtmlPathKey));
  prefix_ = text_of(form.field(kHtmlPrefixKey));
  return true;
}

void HtmlHandler::read(SettingsReader& in) {
  on_ = in.flag(kHtmlKey);
  path_ = in.text(kHtmlPathKey);
  prefix_ = in.text(kHtmlPrefixKey);
}

void HtmlHandler::write(SettingsWriter& out) const {
  out.flag(kHtmlKey, on_);
  out.text(kHtmlPathKey, path_);
  out.text(kHtmlPrefixKey, prefix_);
}

void HtmlHandler::append(std::vector<std::string>& arguments) const {
  if (!on_) return;
  // An empty path still appends "-HTML" alone; only the prefix is skipped when empty.
  arguments.push_back("-HTML" + path_);
  if (!prefix_.empty()) arguments.push_back("-HTMLPRE" + prefix_);
}

// ---- limits

namespace {

// One metrics limit: its argument letters, settings key, field label and largest value.
struct Limit {
  std::string_view letters;
  std::string_view key;
  std::string_view label;
  int maximum;
};

// The upper bound for every limit except the comment percentage, which stops at 100.
constexpr int kLargestLimit = 999999999;

// Index i here is also index i of limits_ and of the form's fields, so reordering must move all
// three together.
constexpr Limit kLimits[LimitsHandler::kCount] = {
    {"-lbpfile", "option__lbpfile", "-lbpfile#: limit for bytes per file", kLargestLimit},
    {"-lcpfile", "option__lcpfile", "-lcpfile#: limit for comment portion per file [%]", 100},
    {"-lcpfunc", "option__lcpfunc", "-lcpfunc#: limit for control statements per function",
     kLargestLimit},
    {"-lfpfile", "option__lfpfile", "-lfpfile#: limit for functions per file", kLargestLimit},
    {"-llpfile", "option__llpfile", "-llpfile#: limit for lines per file", kLargestLimit},
    {"-llpfunc", "option__llpfunc", "-llpfunc#: limit for lines per function", kLargestLimit},
    {"-lopfile", "option__lopfile", "-lopfile#: limit for LOC per file", kLargestLimit},
};

}  // namespace

// kUnset (-1) lies below every limit's minimum of 0, so it never clashes with a real value.
void LimitsHandler::clear() { std::fill(std::begin(limits_), std::end(limits_), kUnset); }

bool LimitsHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  OptionForm form = form_for(entry);
  // The fixed title overrides whatever form_for took from the entry.
  form.title = "Metrics Limits";
  for (std::size_t i = 0; i < kCount; ++i) {
    FormField field = text_field(kLimits[i].key, kLimits[i].label,
                                 limits_[i] == kUnset ? std::string() : std::to_string(limits_[i]));
    field.type = FormField::Type::optional_number;
    // The minimum stays 0 from the default FormField.
    field.maximum = kLimits[i].maximum;
    form.fields.push_back(std::move(field));
  }
  if (!editors.edit_form(form)) return false;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Fields are read by index in kLimits order. An empty or non-numeric text becomes kUnset, so
    // clearing a field unsets the limit.
    limits_[i] = optional_number_of(form.fields[i], kUnset);
  }
  return true;
}

void LimitsHandler::read(SettingsReader& in) {
  for (std::size_t i = 0; i < kCount; ++i) {
    // Each limit is read with the range 0 to its own maximum and kUnset as the fallback.
    limits_[i] = in.optional_number(kLimits[i].key, kUnset, 0, kLimits[i].maximum);
  }
}

void LimitsHandler::write(SettingsWriter& out) const {
  for (std::size_t i = 0; i < kCount; ++i) {
    // Unset limits write no key, so a later read gets kUnset back through the fallback.
    if (limits_[i] != kUnset) out.number(kLimits[i].key, limits_[i]);
  }
}

void LimitsHandler::append(std::vector<std::string>& arguments) const {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (limits_[i] != kUnset) {
      // A value of 25 for "-lcpfile" gives "-lcpfile25".
      arguments.push_back(std::string(kLimits[i].letters) + std::to_string(limits_[i]));
    }
  }
}

// ---- source view

namespace {
constexpr std::string_view kExternalKey = "option_external_sourceview";
constexpr std::string_view kColourKey = "option_sourceview_color";
constexpr std::string_view kCourierKey = "option_sourceview_courier_font";
constexpr std::string_view kAtLineKey = "option_external_sourceview_devstudio";
constexpr std::string_view kCommandKey = "option_external_sourceview_application";
}  // namespace

bool SourceViewHandler::edit(const OptionEntry& entry, OptionEditors& editors) {
  // Entries without help text get the title "Source View Options".
  OptionForm form = form_for(entry, "Source View Options");
  form.fields.push_back(check_field(kColourKey, "Colour the source text", values_.colour));
  form.fields.push_back(
      check_field(kCourierKey, "Fixed-pitch (Courier) font", values_.courier_font));
  form.fields.push_back(
      check_field(kExternalKey, "Use the external source viewer", values_.external));
  form.fields.push_back(check_field(kAtLineKey, "The external viewer is an editor shown the line",
                                    values_.external_at_line));
  form.fields.push_back(
      text_field(kCommandKey, "External viewer command (%s file, %d line)", values_.command));
  if (!editors.edit_form(form)) return false;
  values_.colour = form.field(kColourKey).checked;
  values_.courier_font = form.field(kCourierKey).checked;
  values_.external = form.field(kExternalKey).checked;
  values_.external_at_line = form.field(kAtLineKey).checked;
  // The command is trimmed and cut to the default length limit like any text field.
  values_.command = text_of(form.field(kCommandKey));
  return true;
}

void SourceViewHandler::read(SettingsReader& in) {
  // Read order need not match the form's order; only the keys tie the values together.
  values_.external = in.flag(kExternalKey);
  values_.colour = in.flag(kColourKey);
  values_.courier_font = in.flag(kCourierKey);
  values_.external_at_line = in.flag(kAtLineKey);
  values_.command = in.text(kCommandKey);
}

void SourceViewHandler::write(SettingsWriter& out) const {
  out.flag(kExternalKey, values_.external);
  out.flag(kColourKey, values_.colour);
  out.flag(kCourierKey, values_.courier_font);
  out.flag(kAtLineKey, values_.external_at_line);
  out.text(kCommandKey, values_.command);
}

}  // namespace trg::shell
