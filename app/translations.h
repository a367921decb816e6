// The interface in the desktop's language.
#pragma once

// Loads the catalogue "orbitra" of the language the desktop asks for (LANG,
// LC_MESSAGES, LC_ALL), from share/locale beside the program's bin/ folder,
// or from the installed share/locale. With no catalogue for that language, or
// one that cannot be read, the texts stay English, without a message. The
// display-free libraries' texts (query/translated.h) read the same catalogue
// through the C library's gettext, bound here to the same folder.
void UseDesktopLanguage();
// The toolkit's own words (its dialogs' buttons), where Debian has them:
// looked for in every language folder, so added after the first frame.
void AddToolkitWords();
