/*
 * Chooses, for a binary operator, a node type specialised on the shapes of both operands, so that
 * a variable or constant operand is held inside the operator node as a slot or a value rather than
 * as a child node. shapeOf classifies one operand. shaped dispatches on the left operand and
 * passes the chosen operand to withRight, which dispatches on the right operand and builds the
 * node in the arena. This gives sixteen possible Bin instantiations per operator. plain builds the
 * unspecialised form with two child nodes.
 */
#pragma once

#include "ExprNodes.h"

// Builds operator nodes specialised for the shape of their operands (a global or frame variable, a
// constant, any other node).
namespace tarvex::script::nodes {

enum class Shape { Node, Global, Frame, Constant };

// Writes slot only for the two variable shapes, and the constant's i member only for Constant.
// NodeShape::Other falls through to Shape::Node, so any other node is kept as a child.
inline Shape shapeOf(const ExprNode* node, int& slot, Value& constant)
{
    switch (node->shape) {
    case NodeShape::GlobalVariable:
        slot = static_cast<const VarNode<GlobalCell>*>(node)->access.slot;
        return Shape::Global;
    case NodeShape::FrameVariable:
        slot = static_cast<const VarNode<FrameCell>*>(node)->access.slot;
        return Shape::Frame;
    case NodeShape::Constant:
        constant.i = static_cast<const ConstNode*>(node)->value.i;
        return Shape::Constant;
    case NodeShape::Other:
        break;
    }
    return Shape::Node;
}

// This is the second stage of the dispatch, with L already fixed by shaped. For example, "x + 1"
// with x in global slot 3 arrives here with CellOperand<GlobalCell>{GlobalCell{3}} and a constant
// on the right, and builds Bin<Op, CellOperand<GlobalCell>, ConstOperand>.
template <template <class, class, class> class Bin, class Op, class L>
NodePtr withRight(Arena& arena, L left, NodePtr right)
{
    int slot = 0;
    Value k;
    switch (shapeOf(right.get(), slot, k)) {
    case Shape::Global:
        return makeIn<Bin<Op, L, CellOperand<GlobalCell>>>(arena, std::move(left),
                                                           CellOperand<GlobalCell>{GlobalCell{slot}});
    case Shape::Frame:
        return makeIn<Bin<Op, L, CellOperand<FrameCell>>>(arena, std::move(left),
                                                          CellOperand<FrameCell>{FrameCell{slot}});
    case Shape::Constant:
        return makeIn<Bin<Op, L, ConstOperand>>(arena, std::move(left), ConstOperand{k.i, k.d});
    case Shape::Node:
        break;
    }
    // Only in the Node case is the right node moved into the operator; for the other shapes its
    // slot or value has already been copied out.
    return makeIn<Bin<Op, L, NodeOperand>>(arena, std::move(left), NodeOperand{std::move(right)});
}

template <template <class, class, class> class Bin, class Op>
NodePtr shaped(Arena& arena, NodePtr left, NodePtr right)
{
    int slot = 0;
    Value k;
    switch (shapeOf(left.get(), slot, k)) {
    case Shape::Global:
        return withRight<Bin, Op>(arena, CellOperand<GlobalCell>{GlobalCell{slot}}, std::move(right));
    case Shape::Frame:
        return withRight<Bin, Op>(arena, CellOperand<FrameCell>{FrameCell{slot}}, std::move(right));
    case Shape::Constant:
        return withRight<Bin, Op>(arena, ConstOperand{k.i, k.d}, std::move(right));
    case Shape::Node:
        break;
    }
    return withRight<Bin, Op>(arena, NodeOperand{std::move(left)}, std::move(right));
}

template <template <class, class, class> class Bin, class Op>
NodePtr plain(Arena& arena, NodePtr left, NodePtr right)
{
    return makeIn<Bin<Op, NodeOperand, NodeOperand>>(arena, NodeOperand{std::move(left)},
                                                     NodeOperand{std::move(right)});
}

} // namespace tarvex::script::nodes
