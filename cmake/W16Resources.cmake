# w16_add_resources(TARGET MODULE SCRIPT): compiles a resource script with
# w16rc and adds the result to TARGET; the resources attach to the module
# named MODULE (the name given to W16_LIBRARY or W16_PROGRAM).
function(w16_add_resources target module script)
  get_filename_component(script_abs ${script} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  if(TARGET w16rc)
    set(rc w16rc)
  else()
    set(rc w16::w16rc)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${rc} ${script_abs} ${module} ${out} ${out}.d
    DEPENDS ${rc} ${script_abs}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${module}")
  target_sources(${target} PRIVATE ${out})
endfunction()
