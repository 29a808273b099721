# The layers of the program and the check that keeps their dependencies pointing down.
#
# Every library target of ours states its layer with vx_layer(). A target may link targets of
# its own layer or lower ones; the layers up to VX_LAST_CORE_LAYER carry no Qt Gui or Widgets
# (so the batch commands run with no display) unless the target is one of the few that exist
# for the windows and says so with WIDGETS. vx_check_layers() runs once all targets exist and
# stops configuring at the first link that breaks these rules.

set(VX_LAYER_NAMES platform runtime core data stock frame_ui windows app)
set(VX_LAST_CORE_LAYER 5)
# The one target that links Qt Print Support (the report library); the others print through it.
set(VX_PRINT_SUPPORT_TARGET vx_platform_report)

# vx_layer(TARGET LAYER [WIDGETS]): LAYER is one of VX_LAYER_NAMES. WIDGETS marks a target of
# a lower layer that serves only the windows (it may link Qt Gui and Widgets, and only targets
# with widgets may link it).
function(vx_layer target layer)
    cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
    list(FIND VX_LAYER_NAMES ${layer} index)
    if(index LESS 0)
        message(FATAL_ERROR "vx_layer(${target}): unknown layer '${layer}'; one of: ${VX_LAYER_NAMES}")
    endif()
    math(EXPR number "${index} + 1")
    set(widgets ${ARG_WIDGETS})
    if(number GREATER VX_LAST_CORE_LAYER)
        set(widgets TRUE)
    endif()
    set_target_properties(${target} PROPERTIES VX_LAYER ${number} VX_LAYER_NAME ${layer}
        VX_WIDGETS ${widgets})
    set_property(GLOBAL APPEND PROPERTY VX_LAYERED_TARGETS ${target})
endfunction()

# The direct links of a target, with generator-expression wrappers taken off.
function(_vx_direct_links target out)
    set(result)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(links ${target} ${property})
        if(links)
            foreach(link IN LISTS links)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
                list(APPEND result ${link})
            endforeach()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vx_check_layers)
    get_property(targets GLOBAL PROPERTY VX_LAYERED_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(layer ${target} VX_LAYER)
        get_target_property(name ${target} VX_LAYER_NAME)
        get_target_property(widgets ${target} VX_WIDGETS)
        _vx_direct_links(${target} links)
        foreach(link IN LISTS links)
            if(link MATCHES "^Qt6?::(Gui|Widgets|PrintSupport)$" AND NOT widgets)
                message(FATAL_ERROR "Layer rule broken: ${target} (layer ${name}) links ${link}; "
                    "layers up to stock carry no Qt Gui or Widgets. Move the widget code to a "
                    "WIDGETS target or to a higher layer.")
            endif()
            if(link MATCHES "^Qt6?::PrintSupport$" AND NOT target STREQUAL VX_PRINT_SUPPORT_TARGET)
                message(FATAL_ERROR "Layer rule broken: ${target} links ${link}; only "
                    "${VX_PRINT_SUPPORT_TARGET} links Qt Print Support. Print through it.")
            endif()
            if(NOT link MATCHES "^vx_" OR link STREQUAL "vx_warnings")
                continue()
            endif()
            if(NOT TARGET ${link})
                continue()
            endif()
            get_target_property(link_layer ${link} VX_LAYER)
            if(NOT link_layer)
                message(FATAL_ERROR "Layer rule broken: ${target} links ${link}, which states no "
                    "layer (vx_layer).")
            endif()
            get_target_property(link_name ${link} VX_LAYER_NAME)
            get_target_property(link_widgets ${link} VX_WIDGETS)
            if(link_layer GREATER layer)
                message(FATAL_ERROR "Layer rule broken: ${target} (layer ${name}) links ${link} "
                    "(layer ${link_name}), a higher layer. Dependencies point down: "
                    "${VX_LAYER_NAMES}.")
            endif()
            if(link_widgets AND NOT widgets)
                message(FATAL_ERROR "Layer rule broken: ${target} (layer ${name}) links ${link}, "
                    "a target with Qt Widgets; layers up to stock carry none.")
            endif()
        endforeach()
    endforeach()
endfunction()
