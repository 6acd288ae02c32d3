# Link settings shared by every image of the cross build: the product, the
# stand-in programs and the test tools.

# Lean, stripped and free of run-time libraries other than Windows' own, with
# no time stamp in the header so that two builds give the same bytes.
function(zorvane_windows_image target)
  target_link_options(${target} PRIVATE
    -static -static-libgcc -static-libstdc++ -s
    -Wl,--gc-sections -Wl,--no-insert-timestamp
    -Wl,-T,${CMAKE_SOURCE_DIR}/cmake/no-unwind-tables.ld)
  set_property(TARGET ${target} APPEND PROPERTY
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/no-unwind-tables.ld)
endfunction()
