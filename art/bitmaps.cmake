# The skin bitmaps, by the names the windows load them under. This is the one
# list of them: the art program draws these, the Qt program and the Win32
# program embed these, and the art check expects these. Each is drawn as
# NAME.bmp and, twice as wide and high, NAME@2x.bmp, at the size of the
# control that shows it in ui/qt/Unit1.ui or ui/qt/Unit2.ui.
set(VELMORA_BITMAPS
    MainImage CloseIn CloseAc MinimizeIn MinimizeAc RenameIn RenameAc AboutIn AboutAc
    FindIn FindAc UPin UPac LOin LOac Image1 OKin OKac)

# The windows' layouts, which place every control that shows a bitmap.
set(VELMORA_UI_FILES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt/Unit1.ui
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt/Unit2.ui)
