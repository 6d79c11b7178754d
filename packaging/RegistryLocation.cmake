# The machine registry of an install under `prefix`, where the program looks for it
# (registry::MachineRegistry::installedLocation): etc/brisklet under the prefix, and
# /etc/brisklet for the prefix /usr.
function(brisklet_registry_location prefix out)
  if(prefix STREQUAL "/usr")
    set(${out} /etc/brisklet/registry.conf PARENT_SCOPE)
  else()
    set(${out} ${prefix}/etc/brisklet/registry.conf PARENT_SCOPE)
  endif()
endfunction()
