# Bakes what a scene would otherwise bake at its first start on a new data folder (its navmesh, the
# collision tree of a big ground) by starting the game on it for one headless frame in a scratch data
# folder, then keeps the cache files that start wrote as the shipped ones (OUT, laid out as a data
# folder's cache folders; engine/assets/shipped_caches.h copies them into a new data folder).
# The shipped folder is emptied first so the start bakes afresh and nothing stale is kept.
#   cmake -DGAME="<emulator;>game" -DSCENES="race;..." -DSCRATCH=dir -DOUT=dir -DSTAMP=file -P bake_caches.cmake
foreach(v GAME SCENES SCRATCH OUT STAMP)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "bake_caches: ${v} is not set")
  endif()
endforeach()
set(folders navmesh-cache collision-cache)
file(REMOVE_RECURSE ${OUT})
foreach(scene ${SCENES})
  file(REMOVE_RECURSE ${SCRATCH})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ${GAME} --headless --scene ${scene} --frames 1 --data-dir ${SCRATCH}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "bake_caches: the game could not start scene '${scene}' (exit ${code}):\n${out}")
  endif()
  foreach(f ${folders})
    file(GLOB baked ${SCRATCH}/${f}/*.bin)
    if(baked)
      file(COPY ${baked} DESTINATION ${OUT}/${f})
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
file(TOUCH ${STAMP})
