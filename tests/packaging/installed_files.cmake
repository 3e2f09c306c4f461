# What an install holds, relative to its prefix (WITH_DOS: the build has
# the DOS programs): the list `expected`, sorted.
set(expected
  bin/vurkpent-basepatch
  bin/vurkpent-intro
  share/applications/vurkpent-intro.desktop
  share/doc/vurkpent/changelog.gz
  share/doc/vurkpent/copyright
  share/icons/hicolor/256x256/apps/vurkpent-intro.png
  share/man/man1/vurkpent-basepatch.1.gz
  share/man/man6/vurkpent-intro.6.gz)
if(WITH_DOS)
  list(APPEND expected share/vurkpent/dos/BASEPTCH.EXE share/vurkpent/dos/INTRO.EXE)
  list(SORT expected)
endif()
