# What keeps a cold build short on a two-core machine and a second build of the
# same tree free: ccache, batches for the server, precompiled outside headers,
# mold.
# scripts/slowest-objects.sh shows which objects the next change should look at.

# ccache, keyed on paths relative to the source folder so that two clones (or
# worktrees) of the tree share hits; precompiled headers need the sloppiness.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# The sample server compiles in batches (tamvo_unity): cpp-httplib, json and the
# standard library are then parsed and their templates instantiated once per batch
# instead of once per module. Test programs and the application libraries stay file
# by file for now: their file-local helpers share names across files.
function(tamvo_unity target)
  if(TAMVO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# mold links the sanitizer test programs several times faster than ld.bfd.
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

# tamvo_precompile(<target> <header>...): the heavy outside headers a target's
# files include, parsed once for the target.
function(tamvo_precompile target)
  if(TAMVO_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
