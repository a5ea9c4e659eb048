# Run by CTest: the console's sources and the game's console set-up,
# compiled as in the release build (OBJECTS, joined with "|"), must define
# no symbol of the console and hold none of its command names or texts.
# CONTROL (normal builds only) is the console library as built here, which
# must show them: the check would otherwise pass for any input.
string(REPLACE "|" ";" objects "${OBJECTS}")
set(forbidden_symbols "onsole" "Clipboard")
set(forbidden_texts
    "endGameWithStars" "addSoftCurrency" "addHardCurrency" "unlockAllLevels" "deleteAccount"
    "updateCurrentDay" "mergeAccounts" "offlinePurchase" "showPopup" "Copied to clipboard" "CONFIG::MOBILE")

function(defined_symbols file out)
  execute_process(COMMAND "${NM}" -C --defined-only "${file}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}")
  endif()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

list(LENGTH objects count)
if(count EQUAL 0)
  message(FATAL_ERROR "no objects to check")
endif()
foreach(object IN LISTS objects)
  defined_symbols("${object}" symbols)
  foreach(word IN LISTS forbidden_symbols)
    string(FIND "${symbols}" "${word}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${object} defines console symbols in the release build:\n${symbols}")
    endif()
  endforeach()
  file(STRINGS "${object}" texts)
  foreach(word IN LISTS forbidden_texts)
    string(FIND "${texts}" "${word}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${object} holds \"${word}\" in the release build")
    endif()
  endforeach()
endforeach()

if(CONTROL)
  defined_symbols("${CONTROL}" symbols)
  string(FIND "${symbols}" "platform::console::Console::registerCommand" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the console library of this build shows no console symbols; the check sees nothing")
  endif()
endif()
message(STATUS "${count} objects compiled as in the release build carry no console")
